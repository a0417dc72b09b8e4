// Test suites, the measurements, the evaluation's tools, and play from the tablebases.

#include <filesystem>

#include "platform/format.h"
#include "tests/end_to_end/dialogue.h"

namespace pellik {
namespace {

// Stops after the side to move, so that each test can append the remaining fields and operations.
// Ra8 mates because the pawns on f7, g7 and h7 shut in the king on g8.
const std::string kBackRank = "6k1/5ppp/8/8/8/8/8/R3K3 w";

// Both formats must keep the same score. In the own format each solution line is scored as a
// problem: Ra8# is right, Ra8? asks to avoid the move that the engine plays, and so 1 of 2 gives
// 50 percent. Nothing after "end" may count, or Ra1 would add a third problem.
TEST(Suites, AreScoredInBothFormats) {
  const ScratchDirectory home;
  home.Write("own",
             "title A back rank\nsetboard " + kBackRank + "\nsolution Ra8#\nsolution Ra8? Ke9\nend\nsolution Ra1\n");
  // Only the first two lines can be scored, hence the total of 2; the others must each be reported
  // and passed over. The line that begins with "!" must be taken as a bad position and not run as
  // a command. The NUL is appended as a char, because a literal would be cut off there on its way
  // into the string.
  home.Write("sub/suite.epd", kBackRank + " - - bm Ra7 Ra8; id \"the title\";\r\n" + kBackRank + " - - am Ra8" + '\0' +
                                  "\n!echo executed - - bm e4;\n8/8/8/8/8/8/8/8 w - - bm e4;\nno field\n" + kBackRank +
                                  " - - bm;\n" + kBackRank + " - - 0 1 am +; bm;\n");
  ExpectDialogues(
      home, {
                {"test own",
                 {"! A back rank " + std::string(55, ' ') + "!\n", "solution 1. Ra8#  \n", "correct (1/1).\n",
                  "1. Ra8#? Illegal move", "incorrect (1/2).\n", "percentage right..................          50\n"}},
                {"test sub/suite.epd 1\ntest none",
                 {"! the title ", "correct (1/1).\n", "incorrect (1/2).\n", "bad string = \"!echo\"", "no white king",
                  "Error am/bm field missing, input string follows\nno field\n",
                  "Error am/bm field missing, input string follows\n" + kBackRank + " - - bm;\n",
                  "Error am/bm field missing, input string follows\n" + kBackRank + " - - 0 1 am +; bm;\n",
                  "total positions searched..........           2\n",
                  "average search depth..............         2.5\n", "file none does not exist.\n"},
                 {"executed"}},
            });
}

// Each position is the back rank, where the engine mates with Ra8 and Ra7 is wrong. The line goes on after the side
// to move.
TEST(Suites, ReadEachOperationOfAnEpdLineForWhatItIs) {
  // `rest` is what follows the side to move in the suite's line, and `said` is what the engine
  // must print for it.
  struct Case {
    std::string rest;
    std::vector<std::string> said;
  };
  // When both operations name moves, bm decides whatever their order: "bm Ra7; am Ra8;" and "am
  // Ra7; bm Ra8;" are both judged by bm. A bm without a move leaves am in force. Words inside
  // quotes are never operations, so neither a semicolon nor "bm" in a comment or a title may start
  // one.
  const Case cases[] = {
      {"- - bm Ra7; am Ra8;", {"solution 1. Ra7  \n", "solution incorrect (0/1)"}},
      {"- - am Ra7; bm Ra8;", {"solution 1. Ra8#  \n", "solution correct (1/1)"}},
      {"- - bm Ra8#; dm 1;", {"solution 1. Ra8#  \n", "solution correct (1/1)"}},
      {"- - bm Ra7; c0 \"but Ra8; also good\";", {"solution 1. Ra7  \n", "solution incorrect (0/1)"}},
      {"- - bm Ra8; c0 \"avoid Ra7\"; id \"mate in one\";", {"! mate in one ", "solution 1. Ra8#  \n"}},
      {"- - id \"a bm Ra8 line\"; bm Ra7;", {"! a bm Ra8 line ", "solution 1. Ra7  \n", "solution incorrect (0/1)"}},
      {"- - am Ra8;", {"solution 1. Ra8#? \n", "solution incorrect (0/1)"}},
      {"- - bm; am Ra8;", {"solution 1. Ra8#? \n", "solution incorrect (0/1)"}},
      // As published suites have them: a check mark apart from its move, and a name without quotes.
      {"- - bm Ra8 + ; id BK.01", {"! BK.01 ", "solution 1. Ra8#  \n", "solution correct (1/1)"}},
      // No command is as long, but an operation may be.
      {"- - bm Ra8; c0 \"" + std::string(600, 'x') + "\";", {"solution 1. Ra8#  \n", "solution correct (1/1)"}},
      // The position is what stands before the first opcode, with FEN's counters or with fewer fields.
      {"- - 0 1 bm Ra8#; id \"six\";", {"! six ", "solution 1. Ra8#  \n", "solution correct (1/1)"}},
      {"Q - 3 40 am O-O-O;", {"solution 1. O-O-O? \n", "solution correct (1/1)"}},
      {"Q am O-O-O;", {"solution 1. O-O-O? \n", "solution correct (1/1)"}},
      {"- bm Ra8#;", {"solution 1. Ra8#  \n", "solution correct (1/1)"}},
      {"bm Ra8#; id two", {"! two ", "solution 1. Ra8#  \n", "solution correct (1/1)"}},
      {"id \"one\"; bm Ra8#;", {"! one ", "solution 1. Ra8#  \n", "solution correct (1/1)"}},
  };
  for (const Case& each : cases) {
    const ScratchDirectory home;
    home.Write("suite.epd", kBackRank + " " + each.rest + "\n");
    // The absence of "Illegal move" matters as much as the score: an opcode, a counter or a quoted
    // word that was read as a move would be complained of there.
    ExpectDialogues(home, {{"test suite.epd", each.said, {"Illegal move"}}});
  }
}

// A blank line holds no position, and is passed over without a word, wherever it stands.
TEST(Suites, PassOverBlankLines) {
  // Appears twice in each file, so a count of 2 shows that no blank line was taken for a position
  // and that none ended the reading early.
  const std::string position = kBackRank + " - - bm Ra8#;";
  struct Blanks {
    const char* before;
    const char* between;
    const char* after;
  };
  for (const auto& [before, between, after] :
       {Blanks{"\n", "", ""}, Blanks{"", "  \t\n\n", ""}, Blanks{"", "", "\r\n"}, Blanks{"", "", " \r\n\n"}}) {
    const ScratchDirectory home;
    // Both positions bring their own newline, so `before`, `between` and `after` hold whole lines.
    // With "  \t\n\n" between them the file has one line of white space and one empty line.
    home.Write("suite.epd", Format("%s%s\n%s%s\n%s", before, position.c_str(), between, position.c_str(), after));
    ExpectDialogues(home, {{"test suite.epd", {"total positions searched..........           2\n"}, {"Error"}}});
  }
}

// A missing depth and a depth of zero are refused with different usage lines, and neither stops
// the next command. From the initial position there are 197281 paths of four half-moves.
TEST(Measurements, CountThePathsOfMoves) {
  ExpectDialogues({{"perft\nperft 0\nperft 4",
                    {"usage:  perftest <depth>\n", "usage:  perft <maxply>\n", "total moves=197281  "}}});
}

// The search that "go" starts after the benchmark must still report its time limit of 22.50, so
// whatever limits the benchmark works under may not stay behind.
TEST(Measurements, TheBenchmarkLeavesTheSettingsAsTheyWere) {
  ExpectDialogues({{"sn 1000\ne4\nbench\ngo",
                    {"Running benchmark. . .\n......\nTotal nodes: ", "White(1): ", "time limit 22.50"}}});
}

TEST(EvaluationTerms, AreSetListedAndSaved) {
  const ScratchDirectory home;
  // A whole board of 64 values for term 64. The listing shows the first value, 77, at the left end
  // of the row for rank 8.
  const std::string board = " 77" + Repeated(" 0", 63);
  // The dialogues share one directory and depend on their order: the first writes mine.tmx and
  // all.tmx, which the second and third read. In the last, only kings and White's pawns are left
  // after exd5, so with term 1 at 0 the material must be exactly 0.00; a balance still counted in
  // the old values would show here.
  ExpectDialogues(
      home,
      {
          {"evaluation 7 10\nevaluation 7\nevaluation 22 1\nevaluation 0 1\nevaluation 64" + board +
               "\nextensions mate 0.25\nselective 1 4\npersonality save mine\nevaluation save all\nevaluation list",
           {"wtm bonus                        old:5  new:10\n", "requires exactly 1 value.\n",
            "[22]) requires exactly 8 values.\n", "ERROR.  evaluation term 0 is not defined\n",
            "new:\n     77   0   0   0   0   0   0   0  | 8\n", "saving personality to file \"./mine.tmx\"\n",
            "------------pawn evaluation-----------------\n"}},
          {"personality load mine.tmx\npersonality save again", {}, {"old:", "null depth"}},
          {"input all.tmx", {"old:5  new:10\n"}, {"Illegal"}},
          // The material of the game follows a piece value, also through a capture.
          {"setboard 4k3/8/8/3n4/4P3/8/P7/4K3 w\nevaluation 2 400\nevaluation 1 0\nscore\nexd5\nscore",
           {"material evaluation.................  -4.78\n", "material evaluation.................   0.00\n"}},
      });
  // Comparing the whole files catches any setting that is lost or changed between loading and
  // saving, without naming each one.
  EXPECT_EQ(home.Read("again.tmx"), home.Read("mine.tmx"));
  // A personality also holds settings of the search, not just evaluation terms.
  EXPECT_THAT(home.Read("mine.tmx"), HasSubstr("extension/mate        0.25\nselective             1 4\n"));
}

// Under the ordinary terms the position must pass, and "savepos" must show it the way it was read.
// Then 77 on a single square of term 64 makes the evaluation lopsided, and the position must be
// reported. The text after "end" would give a "bad string" if it were read.
TEST(EvaluationTerms, AreTestedForSymmetry) {
  const ScratchDirectory home;
  home.Write("sub/positions", "4k3/pp6/8/8/8/8/P7/Q3K3 w - - id first\nend\nnot read\n");
  ExpectDialogues(home, {
                            {"evtest sub/positions\nsavepos", {"score=", "/Q3K3 w  -\n"}, {"flop", "bad string"}},
                            {"evaluation 64 77" + Repeated(" 0", 63) + "\nevtest sub/positions",
                             {"FEN = 4k3/pp6", "id=first  wtm=1  score="}},
                        });
}

TEST(Tablebases, LeadToMateInTheirNumberOfMoves) {
  const std::string tables = "tbpath " PELLIK_SOURCE_DIR "/tests/fixtures/tables/compressed\negtb\nsd 0\n";
  const std::string rook_ending = "setboard 8/3K3R/8/2k5/8/8/8/8 w\n";
  // A mate in 13 takes 13 moves of White and 12 of Black, so 25 times "go" plays the ending out to
  // the mate on White's 13th move.
  ExpectDialogues({
      {"egtb", {"using tbpath=./TB\n", "0 piece tablebase files found\n"}},
      {tables + rook_ending + "egtb\n" + Repeated("go\n", 25),
       {"3 piece tablebase files found\n", "kb of RAM", "1. R", " 13. R", "#\n", "mate in 13 moves.", "White(13): R",
        "1-0 {White mates}\n"}},
      {tables + "cache 0\n" + rook_ending + "egtb", {}, {"1. R"}},
      {tables + "setboard 8/8/8/4k3/8/8/4P3/4K3 w\nsd 6\ngo", {"Drawn at root, trying for swindle.\n", "EGTBprobes=0"}},
      // Castling leaves a mark in the search, which is no right; a right that is left keeps the tables out.
      {tables + "noise 0\nsd 2\nsetboard 8/8/8/8/8/2k5/8/4K2R w K\negtb\nsearch O-O\ngo", {"<EGTB>"}},
      {tables + "egtb 4\nsd 2\nsetboard 4k2r/8/8/8/8/8/8/4K2R w Kk\nsearch O-O\ngo", {"EGTBprobes=0"}},
  });
}

TEST(Tablebases, ThatRuleOutEveryMoveLeaveOneAllTheSame) {
  const ScratchDirectory home;
  // The table copied here knows the position as won for White, while the one written next spoils
  // every move. The root is then left with no move that keeps the win.
  std::filesystem::copy_file(PELLIK_SOURCE_DIR "/tests/fixtures/tables/plain/krk.nbw", home.Path("krk.nbw"));
  home.Write("krk.nbb", std::string(28644, '\0'));  // every move throws the win away
  // The engine must play some move all the same. "stalemate" would mean that the list emptied by
  // the tables was taken for a position without legal moves.
  ExpectDialogues(home, {{"tbpath .\negtb\nsetboard 8/3K3R/8/2k5/8/8/8/8 w\ngo", {"\aWhite(1): "}, {"stalemate"}}});
}

}  // namespace
}  // namespace pellik
