/*
 * Builds books from short PGN texts and checks the printed report, the stored entries and the
 * files left in the directory. Most cases go through Build, which writes games.pgn, runs BuildBook
 * and keeps its outcome, after which Entry reads the result from the open main book. The last
 * cases drive the lower layers directly. There the order matters: SortRuns is allocated, filled,
 * closed with WriteLastRun and then merged, while BookWriter takes its records between Begin and
 * Finish.
 */
#include "book/builder.h"

#include <random>

#include "book/book_writer.h"
#include "book/move_tally.h"
#include "engine/board/fen.h"
#include "tests/book/book_fixture.h"

namespace pellik {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;
using testing::UnorderedElementsAre;

class Builder : public BookFixture {
 protected:
  // Lists the current directory, which the fixture has set to the scratch directory, so leftover
  // sort runs and temporary files show up here.
  static std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(".")) names.push_back(file.path().filename().string());
    return names;
  }

  // The book that is there, on disk and as the open main book, must outlast the build.
  void ExpectFailure(const std::string& pgn, const std::string& message) {
    // The caller must have built a book holding e4 first: its bytes are compared after the failed
    // build, and e4 is looked up through the book that is still open.
    const std::string before = home.Read("book.bin");
    // Two records to a run make five moves spill over several runs, so that the build gets as far
    // as sort.2.
    EXPECT_THAT(Build(pgn, {.book_name = "book", .pgn_name = "", .maxply = 9, .records_per_run = 2}),
                EndsWith(message));
    EXPECT_EQ(outcome, BuildOutcome::kFailed);
    EXPECT_TRUE(home.Read("book.bin") == before);
    EXPECT_TRUE(Entry("e4"));
  }
};

TEST(Marks, ADoubledMarkCountsOnce) {
  const std::pair<const char*, int> cases[] = {{"", 0},      {"??", 0x01}, {"?", 0x02},     {"x=", 0x04},
                                               {"!!", 0x10}, {"!?", 0x0A}, {"!!!=??", 0x1D}};
  for (const auto& [text, flags] : cases) EXPECT_EQ(ParseAnnotationFlags(text), flags) << text;
}

TEST_F(Builder, CountsMovesAndGathersTheirMarksAndResults) {
  const std::string report =
      Build(Games(3, "1. e4 e5 2. Nf3 Zz9", "1-0") + Games(1, "1. e4! c5??", "1-0") + Games(1, "1. e4? c5", "1-0") +
                Games(1, "1. d4", "0-1") + Games(1, "1. c4", "1/2-1/2") + Games(1, "1. g3"),
            {.book_name = "mybook.bin", .pgn_name = "", .maxply = 2});
  // Of the 13 moves, ten come from the five e4 games (two plies each) and three from the one-move
  // games. The 6 discarded are Nf3 and Zz9 in three games: beyond maxply a word is counted without
  // being parsed, so Zz9 is no error. The longest cluster is the four first moves e4, d4, c4 and
  // g3.
  EXPECT_THAT(report, StartsWith("parsing pgn move file (100k moves/dot)\nS  <done>\n"
                                 "merging sorted files (1) (100k/dot)\n\n\n"
                                 "parsed 13 moves (8 games).\nfound 0 errors during parsing.\n"
                                 "discarded 6 moves (maxply=2).\ndiscarded 0 moves (minplayed=0).\n"
                                 "discarded 0 moves (win/lose=0.0%).\nbook contains 6 unique positions.\n"
                                 "deepest book line was 2 plies.\nlongest cluster of moves was 4.\ntime used:  "));
  // The low 24 bits count the games and the high byte gathers the flags. For e4 that is 5 games
  // and 0x80 (White won) + 0x08 (!) + 0x02 (?) = 0x8A. An unknown result, as for g3, sets the bits
  // of both winners, 0x80 + 0x20.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"e4", 0x8A000005}, {"e4 c5", 0x81000002}, {"d4", 0x20000001}, {"c4", 0x40000001}, {"g3", 0xA0000001}};
  for (const auto& [line, status] : cases) EXPECT_EQ(Entry(line), (BookEntry{KeyOf(line), status, 0})) << line;
  EXPECT_EQ(books.book_file->ReadVersion(), 22 << 16);
  EXPECT_THAT(Files(), UnorderedElementsAre("games.pgn", "mybook.bin"));
}

TEST_F(Builder, LeavesOutRareMovesAndThoseThatLoseTooOften) {
  // Each side is judged by its own results. White won two and lost one with e4, which is 200%, so
  // it stays at a limit of 200 and goes at 201. For Black e5 stands at 50% and is dropped. The two
  // games with d4 fall short of minplayed.
  const std::string pgn = Games(2, "e4 e5", "1-0") + Games(1, "e4 e5", "0-1") + Games(2, "d4", "1-0");
  EXPECT_THAT(Build(pgn, {"book", "", 9, 3, 200}),
              HasSubstr("discarded 1 moves (minplayed=3).\ndiscarded 1 moves (win/lose=200.0%).\nbook contains 1 "));
  EXPECT_TRUE(Entry("e4"));
  Build(pgn, {"book", "", 9, 3, 201});
  EXPECT_FALSE(Entry("e4"));
}

TEST_F(Builder, AnyOtherBookGetsPlayWeightsAndIsReadAnewWhenRebuilt) {
  Build(Games(1, "c4 {play 1}"), {"books", "", 9});
  // The books are opened only once, before the second build, so finding the new weights below
  // shows that the rebuild itself renews the open file.
  OutputOf(OpenBooks);
  Build(Games(2, "e4 {play 3}") + Games(1, "e4 {play 6}") + Games(1, "d4 {play 200}") + Games(1, "c4 {play -1}"),
        {"books", "", 9});
  const Cluster cluster = books.active_books_file->ReadCluster(ClusterNumber(KeyOf("e4")));
  // The weight takes the place of the count. For e4 the weights 3, 3 and 6 give 7, which is their
  // bitwise or and not their sum of 12. Values outside the range are held to 127 and 0.
  const std::pair<const char*, int> cases[] = {{"e4", 7}, {"d4", 127}, {"c4", 0}};
  for (const auto& [line, weight] : cases) {
    EXPECT_THAT(cluster.entries, testing::Contains(BookEntry::Of(KeyOf(line), kResultUnknown, weight))) << line;
  }
}

TEST_F(Builder, AnIllegalMoveCostsTheRestOfItsGameOnly) {
  const std::string report = Build("Nc3\n" + Games(1, "1. e4 e5 2. Ke3 Nc6") + Games(1, "1. d4 d4!"));
  EXPECT_THAT(report, HasSubstr("ERROR!  move 2: Ke3 is illegal (line 5)\n\n       +---+"));
  EXPECT_THAT(report, HasSubstr("ERROR!  move 1: d4 is illegal (line 10)\n"));
  EXPECT_THAT(report, HasSubstr("end-of-file reached\nS  <done>"));
  // The first game has no tags.
  EXPECT_THAT(report, HasSubstr("parsed 4 moves (3 games).\nfound 2 errors"));
}

TEST_F(Builder, AFenTagServesItsOwnGameWithItsSideToMove) {
  const std::string fen = "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1";
  const std::string tag = "[FEN \"" + fen + "\"]\n";
  // The second FEN tag belongs to a game without moves and must not reach c4, just as the first
  // must not reach d4. After the illegal FEN the rest of that game is skipped, so g3 is missing
  // from the 5 moves although its game is among the 6.
  const std::string report = Build(tag + Games(1, "1... Kd7 2. e4") + Games(1, "1. d4") + tag + Games(1, "") +
                                   Games(1, "1. c4") + "[FEN \"8/8 w\"]\n" + Games(1, "1. g3") + Games(1, "1. b3"));
  EXPECT_THAT(report, HasSubstr("ERROR!  FEN tag is illegal"));
  EXPECT_THAT(report, HasSubstr("parsed 5 moves (6 games).\nfound 1 errors"));
  EXPECT_TRUE(Entry(KeyOf("Kd7 e4", *ParseFen(fen).position)));
  for (const char* line : {"d4", "c4", "b3"}) EXPECT_TRUE(Entry(line)) << line;
}

TEST_F(Builder, GamesAndResultsAreToldByTheExactTags) {
  // WebSite and an Event whose value is "Site" must not count as further games, nor may
  // FirstResult replace the 0-1 of Result.
  EXPECT_THAT(Build("[Site \"?\"]\n[Result \"0-1\"]\n[WebSite \"?\"]\n[Event \"Site\"]\n[FirstResult \"1-0\"]\ne4"),
              HasSubstr("(1 games)"));
  EXPECT_EQ(Entry("e4")->flags(), kBlackWon);
}

TEST_F(Builder, AGameHasItsOwnResultWhereverItsTagStands) {
  // The second game has no Result tag and must not inherit the 1-0 of the first. The third has one
  // tag on either side of Site and comes out drawn, not as a win for Black.
  Build(
      "[Event \"a\"]\n[Result \"1-0\"]\n[Site \"s\"]\n\n1. e4 e5 1-0\n\n"
      "[Event \"b\"]\n[Site \"s\"]\n\n1. d4 *\n\n"
      "[Result \"0-1\"]\n[Site \"s\"]\n[Result \"1/2-1/2\"]\n\n1. c4 1/2-1/2\n");
  const std::pair<const char*, int> cases[] = {
      {"e4", kWhiteWon}, {"e4 e5", kWhiteWon}, {"d4", kResultUnknown}, {"c4", kDrawn}};
  for (const auto& [line, flags] : cases) EXPECT_EQ(Entry(line)->flags(), flags) << line;
}

TEST_F(Builder, TheNumberOfRunsMakesNoDifference) {
  std::filesystem::copy_file(PELLIK_SOURCE_DIR "/data/openings.pgn", "openings.pgn");
  const std::string pgn = home.Read("openings.pgn");
  EXPECT_THAT(Build(pgn), HasSubstr("found 0 errors"));
  const std::string whole = home.Read("book.bin");
  // Sizes this small force more than one run, which the missing "files (1)" confirms. The merged
  // book must still equal the first one byte for byte.
  for (const std::size_t records : {1000, 1001, 150}) {
    EXPECT_THAT(Build(pgn, {"book", "", 60, 0, 0, records}), testing::Not(HasSubstr("files (1)")));
    EXPECT_TRUE(home.Read("book.bin") == whole) << records;
  }
}

TEST_F(Builder, AFailedBuildLeavesTheOldBookAndNothingElse) {
  Build(Games(1, "e4"));
  const std::string pgn = Games(5, "d4");
  ExpectFailure("", "end-of-file reached\nend-of-file reached\nS  <done>\nERROR - empty input PGN file\n");
  ExpectFailure(Games(1, ""), "dot)\nS  <done>\nERROR - empty input PGN file\n");

  // A directory of the same name keeps the file from being opened for output. The second case also
  // shows that the book is written under a temporary name, although the message speaks of
  // book.bin.
  const std::pair<const char*, const char*> obstacles[] = {{"sort.2", "ERROR.  unable to open sort output file\n"},
                                                           {"book.bin.tmp", "unable to open book.bin for output\n"}};
  for (const auto& [name, message] : obstacles) {
    std::filesystem::create_directory(name);
    ExpectFailure(pgn, message);
    std::filesystem::remove(name);
  }
  EXPECT_THAT(Files(), UnorderedElementsAre("games.pgn", "book.bin"));
}

TEST_F(Builder, AFullDiskFailsTheBuild) {
  Build(Games(1, "e4"));
  for (const char* name : {"sort.2", "book.bin.tmp"}) {
    std::error_code error;
    // On Linux /dev/full can be opened but fails every write for lack of space, so this reaches
    // the write errors and not the open errors tested above.
    std::filesystem::create_symlink("/dev/full", name, error);
    // A link can be made even where its target is missing, hence the second check.
    if (error || !FileExists(name)) GTEST_SKIP() << "this system has no device that is always full";
    ExpectFailure(Games(5, "d4"), "ERROR!  write failed, disk probably full.\n");
    EXPECT_THAT(Files(), UnorderedElementsAre("games.pgn", "book.bin"));
  }
}

TEST_F(Builder, KeyZeroAndClusterZeroAreLikeAnyOther) {
  SortRuns runs;
  BookWriter writer("book.bin");
  ASSERT_TRUE(runs.Allocate(2) && writer.Begin());
  // Three records with room for two need a second run. Zero must pass as a real key through
  // sorting, merging and writing, and must not look like the end of the records.
  for (const Key key : {5, 0, 3}) ASSERT_TRUE(runs.Add({key, 0, 0}));
  ASSERT_TRUE(runs.WriteLastRun() && runs.BeginMerge());
  while (const auto record = runs.MergeNextSortRecord()) ASSERT_TRUE(writer.Add({record->key}));
  ASSERT_TRUE(writer.Finish());
  EXPECT_THAT(books.book_file->ReadCluster(0).entries, testing::ElementsAre(BookEntry{0}, BookEntry{3}, BookEntry{5}));
}

// Large runs are sorted by groups of keys first, and some groups are crowded: every game leaves the start position.
TEST_F(Builder, ARunComesBackInTheOrderOfItsKeysWhateverItsSize) {
  // The default seed makes the keys the same in every execution.
  std::mt19937_64 random;
  for (const std::size_t size : {100'000, 1000, 100}) {
    SCOPED_TRACE(size);
    std::vector<std::pair<Key, int>> added;
    SortRuns runs;
    ASSERT_TRUE(runs.Allocate(size));
    // Twice the size plus seven gives two full runs and a short last one, as 100 + 100 + 7 for the
    // smallest.
    for (std::size_t record = 0; record < 2 * size + 7; ++record) {
      // Every third key shares its upper bits with the others of its kind and has only 100
      // possible values, which crowds one group and yields many duplicates.
      const Key key = record % 3 == 0 ? 0xABCD'0000'0000'0000 | random() % 100 : random();
      added.emplace_back(key, static_cast<int>(record % 251));
      ASSERT_TRUE(runs.Add({key, static_cast<std::uint8_t>(record % 251), 0}));
    }
    ASSERT_TRUE(runs.WriteLastRun() && runs.BeginMerge());
    std::vector<std::pair<Key, int>> merged;
    while (const auto record = runs.MergeNextSortRecord()) merged.emplace_back(record->key, record->status);
    EXPECT_TRUE(std::ranges::is_sorted(merged, {}, &std::pair<Key, int>::first));
    // Records with equal keys may come back in any order, so both lists are sorted in full before
    // they are compared.
    std::ranges::sort(added);
    std::ranges::sort(merged);
    EXPECT_TRUE(merged == added);
  }
}

TEST_F(Builder, AClusterThatNoReaderWouldTakeIsRefused) {
  // The oversized cluster comes first, because once the permitted one has been written book.bin
  // would exist in either case.
  for (const int count : {kMaxClusterEntries + 1, kMaxClusterEntries}) {
    BookWriter writer("book.bin");
    writer.Begin();
    for (int key = 0; key < count; ++key) writer.Add({static_cast<Key>(key)});
    OutputOf([&] { writer.Finish(); });
    EXPECT_EQ(home.Has("book.bin"), count == kMaxClusterEntries);
  }
  EXPECT_EQ(std::ssize(books.book_file->ReadCluster(0).entries), kMaxClusterEntries);
}

TEST(MoveTally, TheCountStopsShortOfTheFlags) {
  MoveTally tally;
  // The count has 24 bits. One game more than 1 << 24 must leave it at 0xFFFFFF beside the drawn
  // flag, 0x40, since a carry would change the flags.
  for (int game = 0; game < (1 << 24) + 1; ++game) tally.Add({0, kDrawn, 0});
  EXPECT_EQ(tally.EntryWithCount().status_played, 0x40FFFFFFU);
}

}  // namespace
}  // namespace pellik
