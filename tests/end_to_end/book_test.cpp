/*
 * Builds small opening books in a scratch directory and checks which moves the engine then plays
 * from them, what it learns from a lost game and how the book commands answer. The fixture builds
 * its book before each test, and engine processes started in the same directory share the book
 * files. The last test needs no ready book and checks how the builder reads differently written
 * games.
 */
#include <gmock/gmock.h>

#include "book/book_files.h"
#include "engine/moves/notation.h"
#include "tests/end_to_end/dialogue.h"

namespace pellik {
namespace {

// Two games open with e4 and one with d4, so e4 is the first choice until a loss or a mark changes
// that.
constexpr const char* kGames =
    "[Site \"?\"]\n[Result \"*\"]\n1. e4 e5 *\n"
    "[Site \"?\"]\n[Result \"*\"]\n1. e4 c5 *\n"
    "[Site \"?\"]\n[Result \"*\"]\n1. d4 d5 *\n";

class BookInPlay : public testing::Test {
 protected:
  BookInPlay() {
    // The equals sign in the name is a test in itself: in a line such as "hash=8M" it ends the
    // command word, but here it must stay part of the file name.
    home.Write("games=1.pgn", kGames);
    home.Write("pellik.rc", "ponder off\nsd 2\nbook width 1\n");
    EXPECT_THAT(Converse(home, "book create ./games=1.pgn 10"), HasSubstr("parsed 6 moves (3 games)."));
  }

  float LearnValueOnDisk(const char* first_move) const {
    // The engine runs in a process of its own, so the test sets up its own attack tables before it
    // parses a move.
    InitMagicAttacks();
    const Key key = BookKey(InitialPosition(), ParseMoveSilently(InitialPosition(), first_move));
    // The result of the search is used without a check, so the move asked for must be in the book.
    return BookFile(home.Path("book.bin"), FileMode::kRead).ReadCluster(ClusterNumber(key)).Find(key)->learn;
  }

  // Two moves out of book, and a loss. A front end gives a depth limit again after each "new".
  static std::string Lose(EngineProcess& engine) {
    engine.Send("new\nsd 2\ngo");
    engine.Await("\nmove ");
    // What is returned is the rest of the move line with its newline, for example "e4\n".
    std::string first_move = engine.Await("\n");
    // These replies are legal after both 1. e4 and 1. d4, and neither game file has Nh6, so the
    // game leaves the book at once.
    for (const char* move : {"Nh6", "Rg8"}) {
      engine.Send(move);
      engine.Await("move ");
    }
    // The answer to the ping shows that the result has been dealt with, so the caller can read the
    // book file while the engine is still running.
    engine.Send("result 0-1 {White resigns}\nping 1");
    engine.Await("pong 1");
    return first_move;
  }

  ScratchDirectory home;
};

TEST_F(BookInPlay, ALostGameIsWrittenIntoTheBookAndChangesTheNextChoice) {
  EngineProcess engine(home, {"xboard"});
  EXPECT_EQ(Lose(engine), "e4\n");
  EXPECT_EQ(LearnValueOnDisk("e4"), -3);
  EXPECT_EQ(LearnValueOnDisk("d4"), 0);
  engine.Send("new\ngo");
  engine.Await("move d4\n");
  engine.Finish();

  // A new process gives the same choice, so the learned value came from the file and not from the
  // first engine's memory.
  EXPECT_THAT(Converse(home, "go"), HasSubstr("book moves {d4}"));
  EXPECT_THAT(Converse(home, "learn clear\ngo"), HasSubstr("book moves {e4, d4}"));
}

TEST_F(BookInPlay, AMoveChosenBySearchOrByRuleIsLearnedToo) {
  home.Write("praised.pgn", std::string(kGames) + "[Site \"?\"]\n1. d4! *\n");
  // The plain book leaves both e4 and d4 to choose from, while the praised one offers d4 alone
  // because of its mark.
  for (const char* setting : {"", "book create praised.pgn 10"}) {
    EngineProcess engine(home, {"xboard", "book random 0", setting});
    const std::string move = Lose(engine);
    // Both book moves have two characters, so this cuts off the newline.
    EXPECT_EQ(LearnValueOnDisk(move.substr(0, 2).c_str()), -3) << setting;
  }
}

TEST_F(BookInPlay, TheBooksCanBeSwitchedOffAndOn) {
  // The move b3 occurs in none of the other games, so seeing it proves that the second book was
  // consulted.
  home.Write("mine.pgn", "[Site \"?\"]\n1. b3 {play 100}\n");
  Converse(home, "books create mine.pgn 10");
  EXPECT_THAT(Converse(home, "book off\ngo"), Not(HasSubstr("book moves")));
  EXPECT_THAT(Converse(home, "book off\nbook on\nnew\ngo"), HasSubstr("book moves {b3}"));
}

TEST_F(BookInPlay, OnlyAFinishedBuildPutsUpTheInitialPosition) {
  // Black has just a king here. A reply beginning with K means the set-up is still on the board,
  // while White's e4 means the initial position has replaced it.
  const std::string late_game = "setboard 4k3/8/8/8/8/8/4P3/4K3 b\n";
  EXPECT_THAT(Converse(home, late_game + "book create games=1.pgn 10\ngo"), HasSubstr("White(1): e4"));
  EXPECT_THAT(Converse(home, late_game + "book create none.pgn 10\ngo"), HasSubstr("Black(1): K"));
}

TEST_F(BookInPlay, TheCommandsAnswer) {
  // The build with limits 1, 2 and 50 takes one ply per game and drops moves played fewer than two
  // times. That leaves e4, played twice, and drops d4, hence a book of 1.
  const std::pair<const char*, const char*> cases[] = {
      {"book", "usage:  book [option] [filename] [maxply] [minplay]\n"},
      {"x create games.pgn", "usage:  <binfile> create <pgn-filename> maxply [minplay] [win/lose %]\n"},
      {"x create none.pgn 5", "file none.pgn does not exist.\n"},
      {"nodir/x create games=1.pgn 5", "unable to open nodir/x.bin for output\n"},
      {"x create games=1.pgn 1 2 50", "(minplayed=2).\ndiscarded 0 moves (win/lose=50.0%).\nbook contains 1 "},
      {"book off\nbook on", "book file enabled.\n"},
      {"book mask accept", "usage:  book mask accept|reject value\n"},
      {"book random", "usage:  book random <n>\n"},
      {"book random 2", "valid options are 0-1.\n"},
      {"book trigger 7", "search book moves if the most popular was not played\nat least 7 times.\n"},
      {"book width 3", "choose from 3 best moves.\n"},
      {"bookw freq .5\nbookw learn\nbookw eval 2\nbookw",
       "....0.50\nstatic evaluation (eval)......2.00\nlearning (learn)..............0.00\n"},
      {"learn 2", "book learning disabled\nresult learning enabled\n"},
  };
  for (const auto& [lines, answer] : cases) EXPECT_THAT(Converse(home, lines), HasSubstr(answer));
}

TEST_F(BookInPlay, TheMasksDecideWhichMarksCount) {
  // With the added game e4 and d4 have been played twice each, so the mark is what sets d4 apart.
  // Rejecting the mark brings e4 back, and accepting it afterwards removes e4 again.
  home.Write("praised.pgn", std::string(kGames) + "[Site \"?\"]\n1. d4! *\n");
  EXPECT_THAT(Converse(home, "book create praised.pgn 10\ngo"), HasSubstr("book moves {d4}"));
  EXPECT_THAT(Converse(home, "book mask reject !\ngo"), HasSubstr("book moves {d4, e4}"));
  EXPECT_THAT(Converse(home, "book mask reject !\nbook mask accept =!\ngo"), HasSubstr("book moves {d4}"));
}

// The book holds the games as they are written, but no passes: a game's moves end at a null move.
TEST(BookBuilder, TakesTheGamesAsTheyAreWritten) {
  const ScratchDirectory home;
  home.Write("escaped.pgn", "% by hand\n[Site \"?\"]\n1. e4 e5\n% 2. d4 exd4\n2. Nf3 Nc6 *\n");
  home.Write("passes.pgn", "[Site \"?\"]\n1. e4 e5 2. Nf3 -- 3. Bc4 Nc6 *\n[Site \"?\"]\n1. d4 Z0 2. c4 *\n");
  home.Write("marked.pgn", "[Site \"?\"]\n1. e4 d5 2. e5 f5 3. exf6 e.p. Nxf6 *\n");
  // A game ends at its result, whether tags follow or not; and every game counts, with a Site tag or without.
  home.Write("untagged.pgn", "1. e4 e5 1-0\n1. d4 d5 0-1\n[Event \"E\"]\n1. c4 +/- c5 = *");
  // After 30... Kd7 the king already stands on d7, so its next move there is illegal. The two
  // moves before it still count.
  home.Write("late.pgn", "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30\"]\n30... Kd7 31. Kf2 Kd7 *\n");
  home.Write("against.pgn", "[Site \"?\"]\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6*\n");
  // Castling that gives check, as one program writes it.
  home.Write("castles.pgn", "[FEN \"3k4/8/8/8/8/8/8/R3K2R w KQ - 0 1\"]\n1. O-O-O++ Ke7 *\n");
  // The counts show where each game stops. In passes.pgn three moves precede the first pass and
  // one the second, giving 4 moves in 2 games, and stopping at a pass is no error. The untagged
  // file gives three games of two moves each.
  ExpectDialogues(home,
                  {
                      {"book create escaped.pgn 20\nread\ne4 e5 Nf3 exit\ngo",
                       {"parsed 4 moves (1 games).\nfound 0 errors", "book moves {Nc6}"}},
                      {"book create passes.pgn 20", {"parsed 4 moves (2 games).\nfound 0 errors"}},
                      {"book create marked.pgn 20", {"parsed 6 moves (1 games).\nfound 0 errors"}},
                      {"book create untagged.pgn 20", {"parsed 6 moves (3 games).\nfound 0 errors"}},
                      {"book create against.pgn 20", {"parsed 6 moves (1 games).\nfound 0 errors"}},
                      {"book create castles.pgn 20", {"parsed 2 moves (1 games).\nfound 0 errors"}},
                      {"book create late.pgn 20",
                       {"ERROR!  move 31: Kd7 is illegal (line 2)\n", "parsed 2 moves (1 games).\nfound 1 errors"}},
                  });
}

}  // namespace
}  // namespace pellik
