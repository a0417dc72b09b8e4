// The end of a game, under a front end and at the console: once the result is out the engine plays no more, and its
// board, its record and the game it saves are those of the game.

#include <sstream>

#include "tests/end_to_end/dialogue.h"

namespace pellik {
namespace {

// The game file holds each half-move right-aligned in nine characters.
std::string Recorded(const std::string& moves) {
  std::istringstream words(moves);
  std::string record;
  for (std::string word; words >> word;) record += std::string(9 - word.size(), ' ') + word + "\n";
  return record;
}

struct Ending {
  std::string lines;   // the game, up to the turn that ends it
  std::string result;  // what the engine says to end it, or to the first line after the front end has ended it
  std::string moves;   // the half-moves played, and no more
  std::string board;   // what "savepos" then gives
  std::string pgn_result;
  std::vector<std::string> said_first{};  // in this order, before the result
  std::string fen_tag{};                  // the start of a set-up game that the engine saves
};

TEST(GameEnd, NoMoveFollowsTheResult) {
  const std::string xboard = "xboard\nprotover 2\nnew\nsd 4\ndisplay general\n";
  const std::string lost = "resign 1 1\nsetboard 4k3/8/8/8/8/8/8/QQ2K3 w\nQa7";
  const std::string offered = "setboard 4k3/p7/8/8/8/8/PP6/QR2K3 w\ndraw\na3";
  // The engine offers a draw with its move, for pieces that cannot win, and the opponent takes it before he moves.
  const std::string taken = "setboard 1n2kb2/8/8/8/8/8/8/1N2KB2 w\nsearch Ke2\ngo\ndraw\nNc6";
  // A front end agrees the draw once both sides have offered one, and the engine plays on until it is told. When the
  // engine accepts with an offer of its own, the front end ends the game there and ignores the move that follows; one
  // that replies to the move has taken it.
  const std::string told = "result 1/2-1/2 {Draw agreed}\nping 7\n";
  const std::string offered_under_xboard = "setboard 4k3/p7/8/8/8/8/PP6/QR2K3 w\ndraw\na3\n" + told + "Kd7";
  const std::string played_on_under_xboard = "setboard 4k3/p7/8/8/8/8/PP6/QR2K3 w\ndraw\na3\nb3\n" + told + "Kf1";
  const std::string taken_under_xboard = "setboard 1n2kb2/8/8/8/8/8/8/1N2KB2 w\nsearch Ke2\ngo\ndraw\n" + told + "Nc6";
  // On a server the opponent's next offer may cross the engine's move, and reach it after the server agreed the draw.
  const std::string crossed_under_xboard = "force\nd4\ne5\ndxe5\nQg5\nBxg5\ndraw\ngo\ndraw\n" + told;
  // The move taken back was the first after a set-up, whose move number the game keeps.
  const std::string rook_ending = "8/8/4k3/8/2r5/8/4K3/5R2";
  const std::string twice = "Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1";
  const std::string forced = "force\nNf3\nNf6\nNg1\nNg8\nNf3\nNf6\nNg1\n";
  const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

  const Ending endings[] = {
      {xboard + lost, "tellics resign\n1-0 {Black resigns}\n", "Qa7", "4k3/Q7/8/8/8/8/8/1Q2K3 b  -", "1-0"},
      {lost, "1-0 {Black resigns}\n", "Qa7", "4k3/Q7/8/8/8/8/8/1Q2K3 b  -", "1-0"},
      {xboard + offered_under_xboard,
       "pong 7\n",
       "a3 Kd7",
       "8/p2k4/8/8/8/P7/1P6/QR2K3 w  -",
       "1/2-1/2",
       {"offer draw\nmove a5\n"}},
      {xboard + played_on_under_xboard,
       "pong 7\n",
       "a3 a5 b3 Kd7 Kf1",
       "8/3k4/8/p7/8/PP6/8/QR3K2 b  -",
       "1/2-1/2",
       {"offer draw\nmove a5\n", "move Kd7\n"}},
      {xboard + crossed_under_xboard,
       "pong 7\n",
       "d4 e5 dxe5 Qg5 Bxg5",
       "rnb1kbnr/pppp1ppp/8/4P1B1/8/8/PPP1PPPP/RN1QKBNR b KQkq",
       "1/2-1/2",
       {"offer draw\nmove ", "offer draw\n"}},
      {xboard + "setboard " + rook_ending + " w - - 5 60\ndraw\ngo\n" + told,
       "pong 7\n",
       "",
       rook_ending + " w  -",
       "1/2-1/2",
       {"offer draw\nmove "},
       rook_ending + " w - - 5 60"},
      {xboard + "setboard " + rook_ending + " b - - 5 60\ndraw\ngo\n" + told,
       "pong 7\n",
       "pass",
       rook_ending + " b  -",
       "1/2-1/2",
       {"offer draw\nmove "},
       rook_ending + " b - - 5 60"},
      {offered, "1/2-1/2 {Draw agreed}\n", "a3", "4k3/p7/8/8/8/P7/1P6/QR2K3 b  -", "1/2-1/2"},
      {xboard + taken_under_xboard,
       "pong 7\n",
       "Ke2 Nc6",
       "4kb2/8/2n5/8/8/8/4K3/1N3B2 w  -",
       "1/2-1/2",
       {"offer draw\nmove Ke2\n", "offer draw\n"}},
      {taken, "1/2-1/2 {Draw agreed}\n", "Ke2 Nc6", "4kb2/8/2n5/8/8/8/4K3/1N3B2 w  -", "1/2-1/2"},
      // The front end ends the game, or the opponent resigns.
      {xboard + "e4\nresult 1-0 {Black resigns}\nping 7\nd4", "pong 7\n", "e4 Nf6 d4",
       "rnbqkb1r/pppppppp/5n2/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq", "1-0"},
      {"e4\nresign\nd4", "result 0-1\n", "e4 Nf6 d4", "rnbqkb1r/pppppppp/5n2/8/3PP3/8/PPP2PPP/RNBQKBNR b KQkq", "0-1"},
      // The opponent repeats the position, and the engine claims; or its own move repeats it.
      {xboard + forced + "playother\nNg8", "1/2-1/2 {Drawn by 3-fold repetition}\n", twice + " Ng8", start, "1/2-1/2"},
      {xboard + forced + "search Ng8\ngo", "move Ng8\n1/2-1/2 {Drawn by 3-fold repetition}\n", twice + " Ng8", start,
       "1/2-1/2"},
      {"read\n" + twice + " exit\nNg8", "I claim a draw by 3-fold repetition.", twice + " Ng8", start, "1/2-1/2"},
      {"setboard 4k3/4P3/8/4K3/8/8/8/8 w\nKe6", "stalemate", "Ke6", "4k3/4P3/4K3/8/8/8/8/8 b  -", "1/2-1/2"},
      // A mate ends the game even on the move that completes the fifty moves.
      {"setboard 6k1/8/6K1/8/8/8/8/R7 w - - 99 1\ngo", "1-0 {White mates}\n", "Ra8#", "R5k1/8/6K1/8/8/8/8/8 b  -",
       "1-0"},
  };
  for (const Ending& ending : endings) {
    const ScratchDirectory home;
    // The engine ponders, and each line waits for the search before it, so a search after the end would show.
    const std::string output = Converse(home, "batch on\n" + ending.lines + "\nsavepos\nsavegame", {"sd 4"});
    SCOPED_TRACE(ending.lines + "\n----\n" + output);
    std::size_t end = 0;
    for (const std::string& text : ending.said_first) {
      end = output.find(text, end);
      ASSERT_NE(end, std::string::npos) << text;
    }
    end = output.find(ending.result, end);
    ASSERT_NE(end, std::string::npos);
    EXPECT_THAT(output.substr(0, end), Not(HasSubstr("Draw agreed")));
    const std::string after = output.substr(end + ending.result.size());
    EXPECT_THAT(after, Not(HasSubstr("move ")));
    EXPECT_THAT(after, Not(HasSubstr("ponder")));
    EXPECT_THAT(after, HasSubstr("setboard " + ending.board + "\n"));
    EXPECT_THAT(after, HasSubstr("[Result \"" + ending.pgn_result + "\"]\n"));
    EXPECT_THAT(after, HasSubstr(ending.pgn_result + "\nPGN save complete.\n"));  // after the moves, if any
    if (!ending.fen_tag.empty()) {
      EXPECT_THAT(after, HasSubstr("[FEN \"" + ending.fen_tag + "\"]\n"));
    }
    EXPECT_EQ(home.Read("game.001"), Recorded(ending.moves));
  }
}

// A set-up's FEN gives the half-moves since the last capture or pawn move; without the field they are none.
TEST(GameEnd, TheFiftyMovesCountFromTheClockOfASetUp) {
  const ScratchDirectory home;
  home.Write("near.pgn", "[FEN \"4k3/8/8/8/8/8/R7/4K3 w - - 98 80\"]\n\n80. Ra3 *\n");
  const std::string xboard = "xboard\nprotover 2\nnew\nsd 4\n";
  ExpectDialogues(
      home,
      {
          // Taking the move back goes back to the clock of the set-up.
          {xboard + "setboard 4k3/8/8/8/8/8/R7/4K3 w - - 99 1\nRa3\nundo\nRa4",
           {"1/2-1/2 {Drawn by 50-move rule}\n", "1/2-1/2 {Drawn by 50-move rule}\n"}},
          // The form of a variant without castling, with no en-passant field.
          {xboard + "setboard 4k3/8/8/8/8/8/R7/4K3 w - 99 1\nRa3", {"1/2-1/2 {Drawn by 50-move rule}\n"}},
          {xboard + "force\nsetboard 4k3/8/8/8/8/8/R7/4K3 b - - 98 1\nKd7\nsavegame",
           {"[FEN \"4k3/8/8/8/8/8/R7/4K3 b - - 98 1\"]\n"},
           {"50-move"}},
          {xboard + "setboard 4k3/8/8/8/8/8/R7/4K3 w - - 99 1\ngo", {"\nmove ", "1/2-1/2 {Drawn by 50-move rule}\n"}},
          // The search sees that only a pawn's move keeps the win.
          {xboard + "setboard 4k3/8/8/8/8/8/P6R/4K3 w - - 99 1\ngo", {"\nmove a"}, {"50-move"}},
          {"read near.pgn\nKd7", {"I claim a draw by the 50 move rule."}},
      });
}

// A draw offered, by the engine or to it, is forgotten once the game is moved to another position.
TEST(GameEnd, AnOfferBelongsToItsPosition) {
  // The engine offers one with its move: "draw" is then an offer of the opponent's, answered after the next think.
  const std::string offering = "setboard 1n2kb2/8/8/8/8/8/8/1N2KB2 w\nsearch Ke2\ngo\n";
  const std::vector<std::string> declined = {"I offer a draw.", "Draw declined."};
  // The opponent offers one to an engine that is lost, and would take it.
  const std::string lost = "setboard 4k3/p7/8/8/8/8/PP6/QR2K3 w\na3\ndraw\n";
  const std::vector<std::string> unanswered = {"Draw accepted", "Draw declined", "Draw agreed"};
  const auto replies = [](const char* move) { return std::vector<std::string>{"Black(1): a5 ", move}; };
  ExpectDialogues({
      {offering + "setboard 1n2kb2/8/8/8/8/8/8/1N2KB2 b\ndraw\ngo", declined, {"Draw agreed"}},
      {offering + "edit\n.\ndraw\ngo", declined, {"Draw agreed"}},
      {offering + "undo\ndraw\ngo", declined, {"Draw agreed"}},
      {offering + "remove\ndraw\ngo", declined, {"Draw agreed"}},
      {offering + "read\nexit\ndraw\ngo", declined, {"Draw agreed"}},
      {lost + "setboard 4k3/p7/8/8/8/8/PP6/QR2K3 b\ngo", replies("Black(1): Ke7 "), unanswered},
      {lost + "edit\n.\nb3", replies("Black(1): Kd7 "), unanswered},
      {lost + "undo\ngo", replies("Black(1): Ke7 "), unanswered},
      {lost + "remove\na3", replies("Black(1): Ke7 "), unanswered},
      {lost + "read\n[FEN \"4k3/p7/8/8/8/8/PP6/QR2K3 w - - 0 1\"]\na3 exit\ngo", replies("Black(1): Ke7 "), unanswered},
  });
}

}  // namespace
}  // namespace pellik
