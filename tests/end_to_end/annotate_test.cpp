/*
 * Runs the engine in a scratch directory on small PGN texts and checks the annotated file it
 * writes as well as what it prints. Most tests go through one fixture helper, which writes the
 * input, holds the conversation, keeps the printed text and returns the output file. Tests of
 * failing files, or of the state after annotating, prepare the directory and talk to the engine
 * themselves.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/board/words.h"
#include "platform/file.h"
#include "tests/support/engine_process.h"

namespace pellik {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Black's third move is the only blunder of the first game; in the second both sides leave a piece hanging.
constexpr const char* kMate =
    "[Event \"Club\"]\n[White \"Ann\"]\n[WhiteElo \"1500\"]\n[Black \"Bob\"]\n[Result \"1-0\"]\n\n"
    "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0\n\n";
// The queen on e2 gives check and faces the rook on a2. With 1... Kd7 Black passes up Rxe2+, and
// with 2. Kd1 White passes up Qxa2, so each side has one fault for the tests to count.
constexpr const char* kEnding =
    "[White \"Bob\"]\n[Black \"Ann\"]\n[FEN \"4k3/8/8/8/8/8/r3Q3/4K3 b - - 0 1\"]\n\n1... Kd7 2. Kd1 Rxe2 *\n\n";

// The search resumes one character after the last match, so overlapping matches count separately:
// "aa" occurs twice in "aaa".
int Count(const std::string& text, std::string_view part) {
  int count = 0;
  for (std::size_t place = text.find(part); place != std::string::npos; place = text.find(part, place + 1)) ++count;
  return count;
}

class Annotation : public testing::Test {
 protected:
  // `word` is the command; the result is the file that it has written.
  std::string Annotate(const std::string& pgn, const std::string& arguments, const std::string& word = "annotate") {
    // The ampersand in the name is deliberate input for the web page test, which expects it
    // escaped in the title.
    home.Write("a&b.pgn", pgn);
    // The depth limit of 4 is what puts the 4 into "({4:", which several tests look for. Each call
    // replaces the printed text, so a test must check it before annotating again.
    said = Converse(home, "sd 4\n" + word + " a&b.pgn " + arguments);
    // The command word decides the ending of the output file; any word other than the two named
    // here is read back from .pgx.
    return home.Read(word == "annotateh" ? "a&b.pgn.html" : word == "annotatet" ? "a&b.pgn.tex" : "a&b.pgn.pgx");
  }

  ScratchDirectory home;
  std::string said;
};

TEST_F(Annotation, AFaultGetsItsOwnVariationAndTheBetterOne) {
  // The arguments are colour, first move, margin in pawns and time in seconds: both sides from
  // move 1, 2.00 pawns, and 60 seconds, which the file shows as 1:00.
  const std::string text = Annotate(kMate, "wb 1 2 60");
  // Tags missing from the input, such as Site and Round, are filled in. The played move's
  // variation comes before the better one.
  EXPECT_THAT(text, StartsWith("[Event \"Club\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
                               "[White \"Ann\"]\n[WhiteElo \"1500\"]\n[Black \"Bob\"]\n[BlackElo \"\"]\n"
                               "[Result \"1-0\"]\n[Annotator \"Pellik v22.0\"]\n"
                               "{annotating both black and white moves.}\n"
                               "{using a scoring margin of +2.00 pawns.}\n{search time limit is 1:00}\n\n"
                               "  1.      e4      e5\n  2.     Bc4     Nc6\n  3.     Qh5     Nf6\n"
                               "                ({4:Mat01}  3. ... Nf6 4. Qxf7# $18)\n"
                               "                ({4:-0.22}  3. ... g6 4. Qe2 Nd4 5. Qd3 $10)\n"));
  EXPECT_THAT(text, EndsWith(")\n  4.   Qxf7#\n       1-0 \n"));
  EXPECT_THAT(said, HasSubstr("Black(3): Nf6\n\n              Searching all legal moves.---"));

  // What has been written is PGN again.
  EXPECT_EQ(Count(Annotate(text, "wb 1 2 60"), "({4:"), 2);
}

TEST_F(Annotation, TheArgumentsSelectTheMovesAndTheNumberOfVariations) {
  // With one better move shown, a fault adds two variations. Black errs once in each game, giving
  // 4 for "b"; White errs just in the second, giving 2 for "w". Ann and Bob change colours between
  // the games, so a name follows the player: Bob's faults are 3... Nf6 as Black and 2. Kd1 as
  // White. A margin of 20 leaves the move that allows mate. At move 3 Black has 28 legal moves,
  // which is the count for -999.
  const std::pair<const char*, int> cases[] = {
      {"w 1 2 60", 2},     {"b 1 2 60", 4},      {"Ann 1 2 60", 2},    {"Bob 1 2 60", 4},      {"bw 2 2 60", 4},
      {"wb 1-2 2 60", 4},  {"wb 1-b 2 60", 4},   {"wb 1 20 60", 2},    {"b 3-3 2 60 3", 4},    {"b 3-3 2 60 0", 2},
      {"w 4-4 0 60 3", 0}, {"w 4-4 -1 60 1", 1}, {"w 4-4 -1 60 3", 3}, {"b 3-3 2 60 -999", 28}};
  for (const auto& [arguments, variations] : cases) {
    EXPECT_EQ(Count(Annotate(std::string(kMate) + kEnding, arguments), " ({"), variations) << arguments;
  }
}

TEST_F(Annotation, ALegalSuggestionIsSearched) {
  // Starting at move 9 rules out faults in this one-move game, so what is searched comes from the
  // suggestions. The words legal in place of the move just played are d4 for e4 and c5 for e5; Ke2
  // is not, hence the count of 2.
  const std::string text = Annotate("1. e4 {Ke2} (1. d4 d5) e5 {1...c5 is sharper} *", "w 9 2 60");
  EXPECT_THAT(text, HasSubstr("  1.      e4\n                ({suggested 4:-0.01} d4 Nf6 Nf3 Nc6 $10)\n\n"
                              "  1.     ...      e5\n                ({suggested 4:"));
  EXPECT_EQ(Count(text, "suggested"), 2);
}

TEST_F(Annotation, EachGameHasItsOwnPositionTagsAndFaults) {
  // Four games follow one another: a sound one from a FEN tag, one whose FEN cannot be set up, one
  // with an illegal reply, and a sound one from the normal start.
  const std::string text = Annotate(
      std::string(kEnding) + "[FEN \"8/8 w\"]\n1. a3 *\n[Event \"Cut\"]\n1. d4 Ke7 2. c4 *\n" + kMate, "w 9 2 1");
  EXPECT_THAT(text, HasSubstr("[FEN \"4k3/8/8/8/8/8/r3Q3/4K3 b - - 0 1\"]\n[SetUp \"1\"]\n"));
  // The tag of the third game follows the first game's result directly, so the game with the bad
  // FEN leaves nothing in the file.
  EXPECT_THAT(text, HasSubstr("\n  1.     ...     Kd7\n  2.     Kd1    Rxe2\n\n       * \n[Event \"Cut\"]"));
  // The game is cut before Ke7, and 2. c4 is dropped with it, yet the result is still written and
  // the next game begins properly.
  EXPECT_THAT(text, HasSubstr("\n  1.      d4\n       * \n[Event \"Club\"]"));
  EXPECT_THAT(text, HasSubstr("Qxf7#"));
  // One FEN tag and two mentions of Ann, one from each complete game, show that no tag leaks into
  // a later game.
  EXPECT_EQ(Count(text, "[FEN"), 1);
  EXPECT_EQ(Count(text, "\"Ann\""), 2);
  EXPECT_THAT(said, HasSubstr("ERROR!  FEN tag is illegal"));
  EXPECT_THAT(said, HasSubstr("ERROR!  move 1: Ke7 is illegal (line 10)\n"));
}

// A game from a FEN tag is numbered from its move number, and a game without tags begins after the last one's result.
TEST_F(Annotation, AGameIsNumberedFromItsTagAndEndsAtItsResult) {
  // The range 31-31 fits because the count starts at the tag's 30; counted from 1, this game would
  // have no move 31. The margin of -1 has Black's move there annotated although it need not be a
  // fault.
  const std::string text = Annotate(
      "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30\"]\n30... Kd7 31. Kf2 Ke6 32. Kg1 Kf5 *\n1. e4 e5 1-0\n1. d4 +/- d5 "
      "0-1\n",
      "b 31-31 -1 1");
  EXPECT_THAT(text, HasSubstr("\n 30.     ...     Kd7\n 31.     Kf2     Ke6\n                ({"));
  EXPECT_THAT(text, HasSubstr(" 31. ... Ke6 32."));
  EXPECT_THAT(text, HasSubstr("\n 32.     Kg1     Kf5\n\n       * \n"));
  EXPECT_THAT(text, HasSubstr("\n  1.      e4      e5\n\n       1-0 \n[Event \"?\"]"));
  // The symbol +/- is no result, so the game goes on to d5.
  EXPECT_THAT(text, HasSubstr("\n  1.      d4      d5\n\n       0-1 \n"));
  EXPECT_EQ(Count(text, "({"), 1);
  EXPECT_THAT(said, HasSubstr("Black(31): Ke6\n"));
}

// A result is a word of its own, also against the last move, and the next game's tags may follow it on its line.
TEST_F(Annotation, AGameEndsAtAResultWhereverItStands) {
  // The range starts at move 99, beyond these games, so the file holds their plain moves.
  const std::string text =
      Annotate("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6* [Event \"B\"]\n1. d4 d5 1-0 [Event \"C\"] 1. c4 *\n", "wb 99 -1 1");
  EXPECT_THAT(text, HasSubstr("\n  3.     Bb5      a6\n\n       * \n[Event \"B\"]"));
  EXPECT_THAT(text, HasSubstr("\n  1.      d4      d5\n\n       1-0 \n[Event \"C\"]"));
  EXPECT_THAT(text, HasSubstr("\n  1.      c4\n"));
}

// Every form writes the pass as other programs read it.
TEST_F(Annotation, ANullMoveIsAPassAndAnEscapedLineNoPartOfTheGame) {
  // The second game tries a pass while Black is in check from h5. That is illegal, so the game
  // ends after 2. Qh5+.
  const std::string games =
      "% by hand\n[Event \"E\"]\n1. e4 e5\n% 2. d4 exd4\n2. Nf3 -- 3. Bc4 Nc6 *\n"
      "[Event \"F\"]\n1. e4 f5 2. Qh5+ -- 3. Qe8# *\n";
  const std::string text = Annotate(games, "wb 9 2 1");
  EXPECT_THAT(text, StartsWith("[Event \"E\"]\n"));
  EXPECT_THAT(text, HasSubstr("\n  1.      e4      e5\n  2.     Nf3      --\n  3.     Bc4     Nc6\n\n       * \n"));
  EXPECT_THAT(text, HasSubstr("\n  1.      e4      f5\n  2.    Qh5+\n       * \n"));
  EXPECT_THAT(said, HasSubstr("ERROR!  move 2: -- is illegal (line 7)\n"));
  for (const char* word : {"annotateh", "annotatet"}) {
    const std::string other = Annotate(games, "wb 9 2 1", word);
    EXPECT_THAT(other, HasSubstr("\n  2.     Nf3      --\n  3.     Bc4     Nc6\n")) << word;
    EXPECT_THAT(other, Not(HasSubstr("pass"))) << word;
  }
}

TEST_F(Annotation, TheWebPageHasDiagramsAndNoMarkupFromOutside) {
  const std::string text = Annotate(
      "[Site \"<script>&\"]\n[Black \"<i>\"]\n[Result \"<p>\"]\n"
      "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 *",
      "<i> 3 2 60", "annotateh");
  // The name given as the player has to match the Black tag as it was typed, and is escaped only
  // in the page. The first images are a8 and b8: a black rook on a white square, then an empty
  // black square, since the knight has gone to c6.
  for (const char* part :
       {"<TITLE>a&amp;b.pgn.html</TITLE>", "[Site \"&lt;script&gt;&amp;\"]<br>\n",
        "{annotating for player &lt;i&gt;}<br>\n",
        "CellPadding=0>\n\n<TR>\n<TD><IMG ALT=\"*R\" SRC=\"bitmaps/wbr.gif\"></TD>\n"
        "<TD><IMG ALT=\" \" SRC=\"bitmaps/bsq.gif\"></TD>\n",
        "<TD><IMG ALT=\"R\" SRC=\"bitmaps/wwr.gif\"></TD>\n</TR>\n\n</TABLE>\n"
        "<H2>Black to move.</H2>\n<BR>\n                ({4:Mat01}  3. ... Nf6 4. Qxf7# +-)<br>\n"}) {
    EXPECT_THAT(text, HasSubstr(part));
  }
  EXPECT_THAT(text, EndsWith("=)<br>\n<br>\n\n       &lt;p&gt; <br>\n<br>\n</BODY>\n</HTML>\n"));
  // Each image the page names, up to its closing quote, must exist in the data directory. The
  // parts checked above already make sure that there are some.
  for (std::size_t place = 0; (place = text.find("bitmaps/", place + 1)) != std::string::npos;) {
    EXPECT_TRUE(FileExists(PELLIK_SOURCE_DIR "/data/" + text.substr(place, text.find('"', place) - place)));
  }
}

TEST_F(Annotation, TheLatexDocumentHoldsAllGamesAndNoCommandsFromOutside) {
  // The Site tag precedes the first game's own tags, so it belongs to that game. It holds the
  // characters that have a meaning in LaTeX, which must come out as text.
  const std::string text =
      Annotate("[Site \"\\input{x} 5% $_#&^~\"]\n" + std::string(kMate) + kEnding, "b 3 2 60", "annotatet");
  for (const char* part :
       {"\\textbf{\\sc Ann 1500 -- Bob }\\\\\n",
        "{\\em \\textbackslash{}input\\{x\\} 5\\% \\$\\_\\#\\&\\textasciicircum{}\\textasciitilde{}, ????.??.??}\\\\\n",
        "Nf6\n\\begin{diagram}\n\\board\n   { r* b*q k*b n*r}\n",
        "   \\begin{variation}\\{4:Mat01\\}  3. ... Nf6 4. Qxf7\\# \\wdecisive\n   \\end{variation}\n"}) {
    EXPECT_THAT(text, HasSubstr(part));
  }
  EXPECT_EQ(Count(text, "\\end{mainline}"), 2);
  EXPECT_THAT(text, HasSubstr(" } \\end{flushright}\n\\textbf{\\sc Bob  -- Ann }"));
  // The games share one document, so its end may appear just once, after the last game.
  EXPECT_EQ(Count(text, "\\end{document}"), 1);
  EXPECT_THAT(text, EndsWith("search time limit is 1:00\\\\\n } \\end{flushright}\n\n\n\\end{document}\n"));
}

TEST_F(Annotation, WhatCannotBeDoneIsSaid) {
  home.Write("g.pgn", kMate);
  home.Write("h.pgn", kMate);
  // A directory under the output's name makes opening the output fail while the input can still be
  // read.
  std::filesystem::create_directory(home.Path("h.pgn.pgx"));
  const std::pair<const char*, const char*> cases[] = {
      {"annotate g.pgn w 1 2", "usage: annotate <file> <color> <moves> <margin> <time> [nmoves]\n"},
      {"annotate ./none.pgn w 1 2 1", "unable to open ./none.pgn for input\n"},
      {"annotate h.pgn w 1 2 1", "unable to open h.pgn.pgx for output\n"},
      {"annotate g.pgn ww 1 2 1", "invalid color specification, retry\n"},
      {"annotate g.pgn Cyd 1 2 1", "Player name doesn't match any PGN name tag, retry\n"},
  };
  for (const auto& [line, answer] : cases) EXPECT_THAT(Converse(home, line), HasSubstr(answer));
}

TEST_F(Annotation, AColourWordThatNamesNoSideSelectsNothing) {
  // All three words are refused, yet "ww" still gets the description for white moves. In each case
  // the file stops after the settings, with no moves.
  const std::pair<const char*, bool> cases[] = {{"x", false}, {"Wx", false}, {"ww", true}};
  for (const auto& [whose, is_described] : cases) {
    const std::string text = Annotate(kMate, std::string(whose) + " 1 2 1");
    EXPECT_THAT(said, HasSubstr("invalid color specification, retry\n")) << whose;
    EXPECT_EQ(HasText(text, "[Annotator \"Pellik v22.0\"]\n{annotating only white moves.}\n"), is_described) << whose;
    // A limit of 1 second is written as 1.00, where 60 seconds gave 1:00.
    EXPECT_THAT(text, EndsWith("\n{using a scoring margin of +2.00 pawns.}\n{search time limit is 1.00}\n\n")) << whose;
  }
}

TEST_F(Annotation, AFullDiskEndsTheRunWithAnError) {
  home.Write("g.pgn", kMate);
  std::error_code error;
  // Opening /dev/full succeeds but writing to it fails for lack of space, so this reaches the
  // check on the write and not the one on opening.
  std::filesystem::create_symlink("/dev/full", home.Path("g.pgn.pgx"), error);
  if (error || !home.Has("g.pgn.pgx")) GTEST_SKIP() << "this system has no device that is always full";
  said = Converse(home, "sd 2\nannotate g.pgn w 1 2 1");
  EXPECT_THAT(said, HasSubstr("ERROR!  write of g.pgn.pgx failed"));
  EXPECT_THAT(said, Not(HasSubstr("Searching")));
}

TEST_F(Annotation, TheLastGameStaysOnTheBoardAndTheUsersDepthLimitHolds) {
  home.Write("g.pgn", "1. e4 e5 2. a3 *");
  // The annotation's limit is 77 seconds, or 1:17, and the user's depth is 3. The later "go" must
  // keep the depth and not inherit the time.
  said = Converse(home, "sd 3\nannotate g.pgn w 2 0 77\nhistory\nnoise 0\ngo");
  // Annotating prints searches of its own, so the text before the history heading is cut off.
  // Without that heading substr would throw.
  said = said.substr(said.find("    white       black"));
  EXPECT_THAT(said, HasSubstr("  2  a3          ...\n"));
  EXPECT_THAT(said, Not(HasSubstr("time limit 1:17")));
  EXPECT_THAT(said, HasSubstr(" 3->"));
  EXPECT_THAT(said, Not(HasSubstr(" 4->")));
}

}  // namespace
}  // namespace pellik
