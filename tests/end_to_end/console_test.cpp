// A person's game at the console: the record, set-ups and the settings.

#include <chrono>
#include <filesystem>
#include <thread>

#include "driver/commands/table.h"
#include "tests/end_to_end/dialogue.h"

namespace pellik {
namespace {

// Enters moves without a reply.
std::string Entered(const std::string& moves) { return "read\n" + moves + " exit\n"; }

TEST(Console, PlaysAGameAndKeepsItsRecord) {
  const ScratchDirectory home;
  home.Write("games/keep", "");
  ExpectDialogues(
      home, {{"e4\nKe3\nhistory\ndisplay\npgn Event Open Cup\nsavegame games/a.pgn\nresign\nnew\ntags",
              {"White(1): ", "\n\aBlack(1): N", "White(2): Illegal move: Ke3\n", "  1  e4          N",
               "    4  |   | . |   | . |-P-| . |   | . |\n", "PGN save complete.\n", "result 0-1\n", "[Result \"*\"]"},
              {"\033"}}});
  EXPECT_THAT(home.Read("game.001"), testing::StartsWith("       e4\n      N"));
  EXPECT_THAT(home.Read("log.001"), HasSubstr("White(1): e4\n"));
  EXPECT_THAT(home.Read("games/a.pgn"), testing::AllOf(HasSubstr("[Event \"Open Cup \"]\n"), HasSubstr("\n\n1. e4 N")));
  ExpectDialogues(home, {{"read games/a.pgn\ntags", {"e4 N", "NOTICE: 59 moves to next time control\n", "Open Cup"}}});
}

TEST(Console, MovesThroughTheRecord) {
  const std::string game = Entered("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6");
  ExpectDialogues({
      {game + "remove\nremove\nundo\nhistory\nreset 3\nsavegame",
       {"  1  e4          ...\n", "Black(3): ", "\n1. e4 e5 2. Nf3 Nc6 3. Bb5 *\n"}},
      {game + "reset 2000000000\nmn 40\nhistory\nsavegame", {"White(4): ", "a6        \nWhite(40): ", "Bb5 a6 *\n"}},
      {game + "force Nf6\nforce Ke1\nhistory", {"illegal move.\n", "Bb5         Nf6       \nWhite(4): "}},
      {"undo\nremove\nforce e4\nblack\nreada\ne5 exit\nsavegame",
       {"illegal move.\n", " b KQkq - 0 1\"]\n[SetUp \"1\"]\n\n1... e5 *\n"}},
      {"output long\n" + Entered("e3 e6 a3 Ke7 a4 Kd6 a5 Kd5 c4 Kc5") + "undo\nhistory", {"c2c4+"}, {"ERROR"}},
      // Long past any claim, nothing overflows.
      {Entered(Repeated("Nf3 Nf6 Ng1 Ng8\n", 150)) + "go", {"White(301): ", "50move=255"}},
      {"setboard R3k3/8/4K3/8/8/8/8/8 b\ngo\ngo", {"1-0 {White mates}\nBlack(1): ", "1-0 {White mates}\nBlack(1): "}},
  });
}

// The FEN tag is the position that the moves start from, with its side to move and its move number. A pass is written
// as the null move that other programs read, and the history keeps its own word for it.
TEST(Console, SavesAGameThatOtherProgramsCanReadBack) {
  const ScratchDirectory home;
  const std::string after_pass = "xboard\nforce\nsetboard 4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1\n";
  const std::string given_to_white = after_pass + "white\nforce\n";  // the pass of the set-up is taken back
  ExpectDialogues(home,
                  {
                      {given_to_white + "Kf2\nKd7\nKf3\nsavegame g.pgn\nsavegame\nnew\nforce\nread g.pgn\nhistory",
                       {"[FEN \"4k3/8/8/8/3pP3/8/8/4K3 w - - 0 1\"]\n[SetUp \"1\"]\n\n1. Kf2 Kd7 2. Kf3 *\n",
                        "    white       black\n  1  Kf2         Kd7       \n  2  Kf3         ...\n"}},
                      {after_pass + "Kd7\nsavegame",
                       {"[FEN \"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1\"]\n[SetUp \"1\"]\n\n1... Kd7 *\n"}},
                      {"xboard\nforce\nsetboard r3k3/8/8/8/8/8/8/4K3 w q\nblack\nwhite\nblack\nforce\nKd8\nsavegame",
                       {"[FEN \"r3k3/8/8/8/8/8/8/4K3 b q - 0 1\"]\n[SetUp \"1\"]\n\n1... Kd8 *\n"}},
                      {"xboard\nforce\ne4\nwhite\nforce\nd4\nsavegame g.pgn\nnew\nforce\nread g.pgn\nhistory\nsavegame",
                       {"  1  e4          pass      \n  2  d4          ...\n", "\n1. e4 -- 2. d4 *\n"}},
                  });
  home.Write("late.pgn", "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 30\"]\n\n30. Kf2 Kd7 *\n");
  home.Write("clock.pgn", "[FEN \"4k3/8/8/8/8/8/R7/4K3 b - - 37 80\"]\n\n80... Kd7 81. Ra3 *\n");
  ExpectDialogues(home, {
                            {"level 40 5 0\nread late.pgn\nhistory\nsavegame",
                             {"NOTICE: 10 moves to next time control\n", " 30  Kf2         Kd7       \n",
                              "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 30\"]\n[SetUp \"1\"]\n\n30. Kf2 Kd7 *\n"}},
                            {"read clock.pgn\nsavegame",
                             {"[FEN \"4k3/8/8/8/8/8/R7/4K3 b - - 37 80\"]\n[SetUp \"1\"]\n\n80... Kd7 81. Ra3 *\n"}},
                            // The game goes on under the FEN's move number, as it does from a FEN tag.
                            {"setboard 4k3/8/8/8/8/8/R7/4K3 b - - 7 40\nKd7\nhistory\nsavegame",
                             {"Black(40): ", " 40  ...         Kd7       \n 41  ",
                              "[FEN \"4k3/8/8/8/8/8/R7/4K3 b - - 7 40\"]\n[SetUp \"1\"]\n\n40... Kd7 41. "}},
                        });
}

// A game is read as it is written, or up to the move that cannot be played, which is named.
TEST(Console, ReadsEveryMoveOfAGameOrSaysWhichItCannot) {
  const ScratchDirectory home;
  home.Write("passes.pgn", "1. e4 e5 2. Nf3 -- 3. -- Nf6 4. d3 Z0 5. Be2 pass *");
  home.Write("check.pgn", "1. e4 f5 2. Qh5+ -- 3. Qe8# *");
  home.Write("twice.pgn", "1. e4 e5 2. Nf3 Nf6 3. Nf3 Nc6 4. Bc4 *");
  home.Write("long.pgn", "1. e2-e4 e7-e5 2. Ng1-f3 Nb8-c6 3. Bf1-c4 Ng8-f6\n4. e1-g1 Bf8-c5 *");
  home.Write("marked.pgn", "% by hand\n1. e4 d5 2. e5 f5 3. exf6 e.p. + $1 Nxf6\n% 4. d4 Nd5\n4. Nf3 *");
  ExpectDialogues(
      home,
      {
          // Null moves are passes, also one after another; but not in check.
          {"read passes.pgn\nsavegame",
           {"e4 e5 Nf3 pass pass Nf6 d3 pass Be2 pass ", "\n1. e4 e5 2. Nf3 -- 3. -- Nf6 4. d3 -- 5. Be2 -- *\n"},
           {"ERROR"}},
          {"read check.pgn\nsavegame", {"ERROR!  move 2: -- is illegal (line 1)\n", "\n1. e4 f5 2. Qh5+ *\n"}},
          {"read twice.pgn\nsavegame", {"ERROR!  move 3: Nf3 is illegal (line 1)\n", "\n1. e4 e5 2. Nf3 Nf6 *\n"}},
          {"read long.pgn\nsavegame", {"\n1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. O-O Bc5 *\n"}, {"ERROR"}},
          // What names no move is passed over, and so is a line escaped for other programs.
          {"read marked.pgn\nsavegame", {"\n1. e4 d5 2. e5 f5 3. exf6 Nxf6 4. Nf3 *\n"}, {"ERROR"}},
      });
}

// Files of other programs hold several games, evaluation symbols between the moves, several tags to a line, and
// now and then a zero byte. "read" plays the first game that has moves or a FEN tag, and says so when more follow.
TEST(Console, ReadsTheFirstGameOfAFileAsOtherProgramsWriteIt) {
  const ScratchDirectory home;
  home.Write("two.pgn", "[Event \"A\"]\n1. e4 e5 *\n[Event \"B\"]\n1. d4 d5 *\n");
  home.Write("untagged.pgn", "[Event \"Empty\"]\n*\n\n1. e4 e5 1-0\n1. d4 d5 0-1\n");
  home.Write("symbols.pgn", "1. e4 e5 2. Nf3 +- Nc6 3. Bc4 N Nf6 4. O-O +/- Bc5 = *");
  home.Write("one-line.pgn",
             "[Event \"x\"] [SetUp \"1\"] [FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30\"] 30... Kd7 31. e4 *");
  home.Write("bad-fen.pgn", "[FEN \"4k3/8/8/8/8/8/8/4Q3 w - - 0 1\"]\n1. Qe2 *\n");
  home.Write("zero.pgn", std::string("1. e4") + '\0' + " e5 2. Nf3\n");
  home.Write("bad-fen-players.pgn", "[White \"Bob\"]\n[FEN \"4k3/8/8/8/8/8/8/4Q3 w - - 0 1\"]\n1. Qe2 1-0\n");
  home.Write("against.pgn", "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6*");
  home.Write("tag-after.pgn", "[Event \"A\"]\n1. e4 e5 1-0 [Event \"B\"]\n");
  // Lessons and puzzles are positions alone, and a study may begin with one.
  home.Write("positions.pgn",
             "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n{A pawn up}\n*\n\n"
             "[FEN \"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1\"]\n{Mate in two}\n1-0\n\n"
             "[FEN \"8/8/8/8/8/2k5/8/K7 b - - 0 1\"]\n{Drawn}\n1/2-1/2\n");
  home.Write("study.pgn",
             "[Event \"Intro\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n{A pawn up}\n\n"
             "[Event \"Game\"]\n1. e4 e5 *\n");
  ExpectDialogues(
      home, {
                {"read two.pgn\nsavegame",
                 {"e4 e5 NOTICE: 59 moves to next time control\nNOTICE: only the first game of the file was read.\n",
                  "\n1. e4 e5 *\n"}},
                {"read untagged.pgn\nsavegame", {"NOTICE: only the first game", "\n1. e4 e5 1-0\n"}},
                {"read symbols.pgn\nsavegame",
                 {"\n1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. O-O Bc5 *\n"},
                 {"ERROR", "NOTICE: only"}},
                {"read one-line.pgn\nhistory\nsavegame",
                 {"    white       black\n 30  ...         Kd7       \n 31  e4          ...\n",
                  "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30\"]\n[SetUp \"1\"]\n\n30... Kd7 31. e4 *\n"}},
                // A game that cannot be set up is not read, and the game stays as it was.
                {"xboard\nforce\nd4\nd5\nread bad-fen.pgn\nhistory\nsavepos",
                 {"ERROR!  FEN tag is illegal", "  1  d4          d5        \n",
                  "setboard rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq\n"},
                 {"Qe2"}},
                // Nor do its tags.
                {"xboard\nforce\npgn White Alice\ne4\nread bad-fen-players.pgn\ntags",
                 {"ERROR!  FEN tag is illegal", "[White \"Alice \"]\n", "[Result \"*\"]\n"},
                 {"Bob"}},
                {"read zero.pgn\nsavegame", {"\n1. e4 e5 2. Nf3 *\n"}},
                // A result written against the last move, and the next game's tag after a result.
                {"read against.pgn\nsavegame", {"\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *\n"}, {"NOTICE: only"}},
                {"read tag-after.pgn", {"NOTICE: only the first game of the file was read.\n"}},
                {"read positions.pgn\nsavepos\nhistory",
                 {"NOTICE: only the first game of the file was read.\n", "setboard 4k3/8/8/8/8/8/4P3/4K3 w  -\n",
                  "    white       black\nWhite(1): "}},
                {"read study.pgn\nsavepos\ntags",
                 {"NOTICE: only the first game of the file was read.\n", "setboard 4k3/8/8/8/8/8/4P3/4K3 w  -\n",
                  "[Event \"Intro\"]\n"},
                 {"e4 e5"}},
                // At the keyboard a mistyped move is only reported.
                {"read\ne4\nNf9\ne5\nexit\nsavegame", {"ERROR!  move 1: Nf9 is illegal", "\n1. e4 e5 *\n"}},
                // What is typed is read up to "exit", past a result, and nothing typed after it is lost.
                {"read\ne4 e5\nNf3 1-0\nexit\nhistory\nsavegame",
                 {"    white       black\n  1  e4          e5        \n  2  Nf3", "\n1. e4 e5 2. Nf3 1-0\n"}},
            });
}

// A game without a FEN tag begins at the normal start, whatever the game before it began from.
TEST(Console, ReadsAGameFromTheNormalStartAfterASetUp) {
  const ScratchDirectory home;
  home.Write("plain.pgn", "1. e4 e5 2. Qh5 Nc6 1-0\n");
  home.Write("fen.pgn", "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n1. Kf2 Kd7 *\n");
  const std::vector<std::string> from_the_start = {
      "setboard r1bqkbnr/pppp1ppp/2n5/4p2Q/4P3/8/PPPP1PPP/RNB1KBNR w KQkq\n",
      "[Result \"1-0\"]\n\n1. e4 e5 2. Qh5 Nc6 1-0\n"};
  const std::vector<std::string> misread = {"ERROR", "[FEN"};
  ExpectDialogues(home, {
                            {"setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\nread plain.pgn\nsavepos\nsavegame",
                             from_the_start, misread},
                            {"edit\n#\nKe1\ne2\nc\nKe8\n.\nread\n1. e4 e5 2. Qh5 Nc6 1-0\nexit\nsavepos\nsavegame",
                             from_the_start, misread},
                            {"read fen.pgn\nread plain.pgn\nsavepos\nsavegame", from_the_start, misread},
                        });
}

// A set-up with black to move lists no pass where the game begins at a later move.
TEST(Console, ListsTheGameFromTheMoveItBeganAt) {
  ExpectDialogues({
      {"xboard\nforce\nsetboard 4k3/8/8/8/8/8/4P3/4K3 b\nmn 30\nKd7\nhistory",
       {"    white       black\n 30  ...         Kd7       \n"}},
      {"xboard\nforce\nsetboard 4k3/8/8/8/8/8/4P3/4K3 b\nKd7\nhistory",
       {"    white       black\n  1  pass        Kd7       \n"}},
  });
}

// The tags are written so that other programs read them back, and a game keeps those of its file until the next.
TEST(Console, SavesTheTagsOfTheGame) {
  const ScratchDirectory home;
  home.Write("dated.pgn",
             "[Event \"Big \\\"One\\\"\"]\n[Site \"C:\\\\games\"]\n[Date \"2024.04.25\"]\n[White \"Ann\"]\n"
             "[Result \"1-0\"]\n1. e4 e5 1-0\n");
  ExpectDialogues(home, {
                            {"pgn White John \"Rock\" Smith\nsavegame", {"[White \"John \\\"Rock\\\" Smith \"]\n"}},
                            {"xboard\npgn Round 7\nread dated.pgn\nsavegame\nnew\nforce\nd4\nsavegame",
                             {"[Event \"Big \\\"One\\\"\"]\n[Site \"C:\\\\games\"]\n",
                              "[Date \"2024.04.25\"]\n[Round \"7\"]\n[White \"Ann\"]\n",
                              "[Result \"1-0\"]\n\n1. e4 e5 1-0\n", "[Event \"?\"]\n[Site \"?\"]\n[Date \"2",
                              "[Round \"7\"]\n[White \"unknown\"]\n", "[Result \"*\"]\n\n1. d4 *\n"},
                             {"[Date \"2024.04.25\"]\n[Round \"7\"]\n[White \"unknown"}},
                        });
}

// The long forms of other programs: "-" between the squares (also for a capture) or "x", with or without the piece
// letter, castling as the king's move, and en passant marked on the move. Typed or read from a file, they are alike.
TEST(Console, ReadsTheLongFormsOfOtherPrograms) {
  const ScratchDirectory home;
  home.Write("hyphens.pgn",
             "[Site \"?\"]\n1. e2-e4 g8-f6 2. e4-e5 d7-d5 3. e5-d6 e7-e5 4. d2-d4 e5-e4 5. f2-f4 e4-f3\n"
             "6. d6-c7 f3-g2 7. c7b8Q g2h1Q 8. g1-f3 f8-d6 9. b8-a7 e8-g8 *\n");
  home.Write("letters.pgn",
             "[Site \"?\"]\n1. e2e4 Ng8f6 2. e4e5 d7d5 3. e5d6ep e7e5 4. d2d4 e5e4 5. f2f4 e4f3ep\n"
             "6. d6c7 f3g2 7. c7b8Q g2h1Q 8. Ng1f3 Bf8d6 9. Qb8a7 e8g8 *\n");
  home.Write("marked.pgn",
             "[Site \"?\"]\n1. e4 Nf6 2. e5 d5 3. exd6e.p. e5 4. d4 e4 5. f4 e4xf3ep\n"
             "6. d6xc7 f3xg2 7. c7xb8=Q g2xh1=Q 8. Ng1-f3 Bf8-d6 9. Qb8xa7 Ke8-g8 *\n");
  // Castling that gives check, as one program writes it.
  home.Write("castles.pgn", "[FEN \"3k4/8/8/8/8/8/8/R3K2R w KQ - 0 1\"]\n1. O-O-O++ Ke7 2. Kc2 *\n");
  const std::string reached = "setboard r1bq1rk1/Qp3ppp/3b1n2/8/3P4/5N2/PPP4P/RNBQKB1q w Q\n";
  const std::string all_moves = "parsed 18 moves (1 games).\nfound 0 errors";
  // Both knights reach d4 and both rooks h5; the pawn takes on f6 or, en passant, on d6.
  const std::string set_up = "setboard 4k3/7R/5p2/3pPN2/8/5N1R/8/4K2R w K d6\n";
  ExpectDialogues(home, {
                            {"read hyphens.pgn\nsavepos\nbook create hyphens.pgn 40", {reached, all_moves}, {"ERROR"}},
                            {"read letters.pgn\nsavepos\nbook create letters.pgn 40", {reached, all_moves}, {"ERROR"}},
                            {"read marked.pgn\nsavepos\nbook create marked.pgn 40", {reached, all_moves}, {"ERROR"}},
                            {set_up + "Nf3-d4\nhistory", {"  1  N3d4 "}},
                            {set_up + "f5-d4\nhistory", {"  1  N5d4 "}},
                            {set_up + "Rh3-h5\nhistory", {"  1  R3h5 "}},
                            {set_up + "h7-h5\nhistory", {"  1  R7h5 "}},
                            {set_up + "e1-g1\nhistory", {"  1  O-O "}},
                            {"setboard 5k2/8/8/8/8/8/8/4K2R w K\nO-O++\nhistory", {"  1  O-O+ "}},
                            {"read castles.pgn\nsavepos", {"setboard 8/4k3/8/8/8/8/2K5/3R3R b"}, {"ERROR"}},
                            {set_up + "exd6ep\nhistory", {"  1  exd6 "}},
                            {set_up + "e5d6ep\nhistory", {"  1  exd6 "}},
                            {set_up + "exd6e.p.\nhistory", {"  1  exd6 "}},
                            {set_up + "e5xd6e.p.\nhistory", {"  1  exd6 "}},
                            {set_up + "exf6ep\nNf3-f5", {"Illegal move: exf6ep\n", "Illegal move: Nf3-f5\n"}},
                        });
}

// After "mn" the moves are numbered on from there, though the half-moves before them were never played.
TEST(Console, KeepsTheMovesMadeAfterTheMoveNumberIsSet) {
  const std::string set_up =
      "xboard\nforce\nsetboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n";
  const std::string opening = "xboard\nforce\ne4\ne5\nNf3\nNc6\nBb5\na6\nundo\nundo\n";
  ExpectDialogues({
      {set_up + "mn 3\nBb5\na6\nundo\nhistory\nsavepos\nsavegame\nundo\nsavepos",
       {"    white       black\n  3  Bb5         ...\n",
        "setboard r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq\n",
        "[FEN \"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\"]\n[SetUp \"1\"]\n\n3. Bb5 *\n",
        "NOTICE: 58 moves", "setboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq\n"}},
      // The moves taken back before "mn" are gone; those before and after it are taken back one at a time.
      {opening + "mn 40\nBc4\nNf6\nhistory\nsavegame\nundo\nundo\nundo\nhistory\nreset 41\nsavegame",
       {"  2  Nf3         Nc6       \n 40  Bc4         Nf6       \n", "1. e4 e5 2. Nf3 Nc6 40. Bc4 Nf6 *\n",
        "  1  e4          e5        \n  2  Nf3         ...\n", "1. e4 e5 2. Nf3 Nc6 40. Bc4 Nf6 *\n"},
       {"Bb5", "ERROR"}},
      {opening + "mn 40\nBc4\nNf6\nremove\nsavegame\nremove\nsavegame",
       {"\n1. e4 e5 2. Nf3 Nc6 *\n", "\n1. e4 e5 *\n"}},
      {"xboard\nforce\ne4\nmn 5\ne5\nNf3\nhistory\nsavegame",
       {"  1  e4        \n  5  ...         e5        \n  6  Nf3         ...\n", "\n1. e4 5... e5 6. Nf3 *\n"}},
  });
  const ScratchDirectory home;
  Converse(home, set_up + "mn 3\nBb5\na6\nundo");
  EXPECT_EQ(home.Read("game.001"), Repeated("         \n", 4) + "      Bb5\n       a6\n");
}

// A lower number would leave moves on the board that the record no longer holds, so it waits until they are taken
// back. A new number drops the moves taken back, which were played under the old one.
TEST(Console, RenumbersTheGameOnlyAsTheBoardAllows) {
  const std::string opening = "xboard\nforce\ne4\ne5\nNf3\nNc6\n";
  const std::string late_set_up =
      "xboard\nforce\nsetboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 30\n";
  ExpectDialogues({
      {opening + "mn 2\nBb5\nhistory\nsavegame g.pgn\nundo\nsavepos\nnew\nforce\nread g.pgn\nsavepos",
       {"ERROR.  the move number can not go below 3 until the moves played are taken back.\n",
        "  2  Nf3         Nc6       \n  3  Bb5         ...\n",
        "setboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq\n",
        "setboard r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq\n"}},
      {"xboard\nforce\ne4\ne5\nNf3\nmn 1\nhistory", {"can not go below 2 ", "  2  Nf3         ...\n"}},
      {late_set_up + "mn 30\nBb5\na6\nmn 3\nmn 31\nhistory\nsavegame",
       {"can not go below 31 ", " 30  Bb5         a6        \n", "\n30. Bb5 a6 *\n"}},
      // No move falls after a number that only the moves passed over had.
      {"xboard\nforce\ne4\nmn 5\nmn 3\ne5\nhistory\nsavegame",
       {"  1  e4        \n  3  ...         e5        \n", "\n1. e4 3... e5 *\n"},
       {"ERROR"}},
      {opening + "Nxe5\nundo\nundo\nundo\nmn 3\nreset 4\nhistory\nsavepos",
       {"    white       black\n  1  e4          e5        \n"
        "setboard rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq\n"},
       {"ERROR"}},
      {opening + "remove\nremove\ntt\n1\n-1\nd4\nhistory\nsavegame",
       {"    white       black\n  3  d4          ...\n",
        "[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 3\"]\n[SetUp \"1\"]\n\n3. d4 *\n"}},
  });
  // The file of a game holds nothing of the words that are gone, nor of the game before a set-up.
  const ScratchDirectory tried, set_up;
  Converse(tried, opening + "remove\nremove\ntt\n1\n-1\nd4");
  EXPECT_EQ(tried.Read("game.001"), Repeated("         \n", 4) + "       d4\n");
  Converse(set_up, opening + "undo\nundo\nundo\nundo\nmn 3\nsetboard 4k3/8/8/8/4p3/8/8/4K3 w\nKd2");
  EXPECT_EQ(set_up.Read("game.001"), "      Kd2\n");
}

TEST(Console, StartsWhatFollowsTheEndOfTheThreadsOnAFreshLine) {
  ExpectDialogues({
      {"setboard 4k3/p7/8/8/8/8/PP6/QR2K3 b\ndraw\ngo", {"terminating SMP processes.\nDraw accepted.\n"}},
      {Entered("Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1") + "search Ng8\ngo",
       {"terminating SMP processes.\nI claim a draw by 3-fold repetition after my move.\n"}},
  });
}

TEST(Console, NoPassLeavesAKingInCheckOrAnEnPassantSquare) {
  ExpectDialogues({
      {"setboard 4k3/8/8/8/8/8/8/K3R3 b\nwhite\nundo\nsavepos", {"can not pass", "K3R3 b  -\n"}},
      {"setboard 4k3/8/8/8/8/8/4r3/4K3 w\nblack\nsavepos", {"can not pass", "4K3 w  -\n"}},
      {"setboard 4k3/8/8/8/3pP3/8/8/4K3 b - e3\nreada\nKd8 exit\nundo\nsavepos\nwhite\nsavepos",
       {" b  - e3\n", " w  -\n"}},
      {Entered("e4 a6 e5 d5") + "black\nwhite\nsavepos\nhistory", {" w KQkq\n", "d5        \nWhite(3): "}},
  });
}

TEST(Console, SetsPositionsUp) {
  const ScratchDirectory home;
  home.Write("sub/suite", "title one\nsetboard 4k3/8/8/8/8/8/8/3QK3 w\ntitle two\nsetboard 4k3/8/8/8/8/8/8/3RK3 b\n");
  ExpectDialogues(
      home, {
                {"wild 7\nwild 8\nflip\nflop\nsavepos", {"only wild7", "setboard 4k3/5ppp/8/8/8/8/PPP5/3K4 b  -\n"}},
                {"load sub/suite two\nsavepos sub/saved\nhistory", {"FEN save complete.\n", "  1  pass        ...\n"}},
                // The normal game begins instead, which has no FEN of its own.
                {"4k3/8/8/8/8/8/8/4K3 w K\nsavepos\nsavegame",
                 {"castling status does not match", "bad string = \"4k3/8/8/8/8/8/8/4K3\"\n", "using normal initial",
                  "setboard rnbqkbnr", "[Result \"*\"]\n\n*\n"},
                 {"[FEN"}},
                {"edit\nxb1\nNc3\ne9\nhello\nend\nsavepos",
                 {"edit(white): ", "unrecognized square e9\n", "unrecognized piece hello\n", "/R1BQKBNR w KQkq\n"}},
                {"edit\nBb1\nNc1\n.\nsavepos\nedit\nKa4\n.",
                 {"/RBNQKBNR w  -\n", "too many white kings\n", "using normal initial"}},
            });
  EXPECT_EQ(home.Read("sub/saved"), "setboard 4k3/8/8/8/8/8/8/3RK3 b  -\nexit\n");
}

TEST(Console, TakesEveryTimeControl) {
  ExpectDialogues({
      {"time 40/120/20/60/30\nsurplus\nclock 1:30 45",
       {"40 moves/120 minutes primary time control\n20 moves/60 minutes secondary time control\nincrement 30 "
        "seconds.\n",
        "time surplus set to  20:00.\n",
        "time remaining   1:30 (Pellik)    0:45 (opponent).\n40 moves to next time control (Pellik)\n"}},
      {"time 40 120 sd 30\ntime sd 90\nclock",
       {"game/30 minutes secondary", " game/90 minutes primary", "Sudden-death"}},
      {"operator 1:00\nclock 1\ntimebook 600 10\nusage 80\nst 2.5",
       {"reserving 60 seconds", "ERROR:  remaining time less", "ERROR, factor must be >= 0 and <= 500\n",
        "set to 50 percent", "2.50.\n"}},
      {"time 2 10\ntt\n6000\n6000\n-1\ntt", {"time used? ", "  0:09 (Pellik)", "time control reached\n", "White(4): "}},
      // The tables are sized for the control, which ends the fixed time per move.
      {"adaptive 1M 1M 64M 1M 8M\nst 10\nlevel 40 5 0",
       {"adaptive estimated NPS =     1M\n", "hash table memory =    6M", "memory = 1280K"}},
  });
}

TEST(Console, TheOpponentsClockStartsWithTheGame) {
  // Each game begins after the engine has waited a while: at start-up, and after its move.
  const ScratchDirectory home;
  EngineProcess engine(home, {"ponder off", "sd 2"});
  for (const char* start : {"new", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w"}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    engine.Send(std::string(start) + "\ne4");
    SCOPED_TRACE(engine.Await("time used:"));
    const std::string used = engine.Await("\n");
    EXPECT_LT(std::stod(used), 1.0) << start << used;
    engine.Await("time used:");
  }
  engine.Finish();
}

TEST(Console, ReportsItsSettings) {
  ExpectDialogues({
      {"hash 1M\nhash 40K\nhashp 16K\ncache 5000M\ninfo",
       {" 768K bytes.\n", "ERROR.  Minimum hash table size is 48K bytes.\n", "  10K bytes.\n", "5000M bytes.\n",
        "Pellik version 22.0\nhash table memory =       768K bytes.\n", "learning (learn)..............1.00\n"}},
      {"mt 12\nmt 0\nsmpmin 50\nsmproot 0",
       {"CPUS=8.  mt can not", "set to 8\n", "disabled.\n", "set to 50%\n", "ply > 1\n"}},
      {"extensions check 0.6\nreduce mindepth 2.9\nselective -1 -1",
       {"in-check extension...................0.50\n", "reduce mindepth 2.0\n", "null move disabled.\n"}},
      {"display nostats\ndisplay no\ndisplay ply1\ndisplay nodes\ndisplay *\ngo",
       {"don't.display statistics", "don't display time", "display ply-1 moves and evaluations.\n",
        "20 moves at root\n", "      total  "},
       {"fh="}},
      {"mode match\nbookw\nmode\nswindle\ntrace 1\ngo",
       {"(freq)..............0.20\n", "normal mode.\n", "usage:  swindle", "search iteration  4"}},
  });
}

TEST(Console, HostileNumbersAreRefusedOrLimited) {
  std::string lines;
  // Every line is taken for a command. ("reset 0" leaves the record behind the board, so a later replay may well meet
  // a move that it cannot play.)
  std::vector<std::string> misread = {"Illegal move: go", "Illegal move: evaluation", "Illegal move: echo"};
  for (const std::string number : {"-2147483648", "0", "99999999999999999999", "nan", "1e300"}) {
    for (const char* word : {"time",      "settc",    "level",     "clock",        "timeleft",
                             "otime",     "operator", "surplus",   "st",           "mn",
                             "reset",     "adaptive", "hashp",     "cache",        "selective",
                             "smpmin",    "smpgroup", "drawscore", "rating",       "resign",
                             "whisper",   "noise",    "usage",     "reduce value", "extensions check",
                             "bookw freq"}) {
      const bool takes_memory = word == std::string("adaptive") || word == std::string("hashp");
      lines += word + Repeated(" " + (takes_memory && number[0] == '9' ? "1M" : number), word[0] == 'a' ? 5 : 3) + "\n";
      misread.push_back("Illegal move: " + std::string(word).substr(0, std::string(word).find(' ')));
    }
    lines += Format("level 0 1 0\ngo\ntime %s 1\ngo\nevaluation 1 %s\ngo\n", number.c_str(), number.c_str());
  }
  ExpectDialogues({
      {lines + "echo", {}, misread},
      {"time 0 5\ntime 5 5 -1 5\nsettc 0 1 1\nmt -1\nperft 64\nclock",
       {"usage:  time", "usage:  time", "usage:  settc", "usage:  smpmt", "usage:  perft", "60 moves to next"}},
  });
}

TEST(Console, HelpHasASectionForEveryCommand) {
  const ScratchDirectory home;
  ExpectDialogues(home, {{"help", {"help unavailable\n"}}});
  std::filesystem::copy_file(PELLIK_SOURCE_DIR "/data/pellik.hlp", home.Path("pellik.hlp"));
  std::string lines;
  for (const CommandRow& row : CommandTable()) {
    if (row.match != Match::kFen && row.match != Match::kSecondWord) lines += "help " + std::string(row.word) + "\n";
  }
  ExpectDialogues(home, {{lines, {}, {"Sorry", "<return>"}}});
}

// Only a person at a terminal is asked to read on; from a pipe or a front end the line read would be the next command.
TEST(Console, HelpTakesNoLineFromAPipeOrAFrontEnd) {
  const ScratchDirectory home;
  std::filesystem::copy_file(PELLIK_SOURCE_DIR "/data/pellik.hlp", home.Path("pellik.hlp"));
  const std::string end_of_text = "playother variant bk random beep bogus\n";
  ExpectDialogues(home, {{"help\nnot a move\nhelp xyzzy",
                          {end_of_text, "Illegal move (unrecognizable): not", "no help available for \"xyzzy\"\n"},
                          {"<return>"}},
                         {"xboard\nhelp\ne4", {end_of_text, "move "}, {"<return>"}}});
}

// Its lines run in place of "input", and then the lines that follow it, whether the file ends with "exit" or not.
TEST(Console, RunsACommandFileWhereItIsNamed) {
  const ScratchDirectory home;
  home.Write("plain", "noise 1\n");
  home.Write("exits", "noise 1\nexit\n");
  home.Write("outer", "noise 1\ninput inner\nnoise 3\nexit\n");
  home.Write("inner", "noise 2\n");
  home.Write("names_exits", "input exits\nnoise 2\n");
  const std::string saved = "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq\n";
  ExpectDialogues(home, {
                            {"input plain\nsavepos\nquit", {"set to 1.\n", saved}},
                            {"input exits\nnoise 2\nsavepos", {"set to 1.\n", "set to 2.\n", saved}},
                            {"input outer\nnoise 4", {"set to 1.\n", "set to 2.\n", "set to 3.\n", "set to 4.\n"}},
                            {"input names_exits\nnoise 3", {"set to 1.\n", "set to 2.\n", "set to 3.\n"}},
                            // Typed ahead, what follows "exit" is dropped.
                            {"exit\nnoise 1", {}, {"set to 1"}},
                        });
}

}  // namespace
}  // namespace pellik
