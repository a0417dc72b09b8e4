/*
 * Drives the block cache with table files made in a scratch directory and checks whether a value
 * comes from memory, from disk or not at all. The usual path is to write files, register them with
 * InitTablebases, install a cache of a few entries and probe. Registered tables and the installed
 * cache are shared by the whole process, so each test sets up its own. The threaded tests count
 * wrong answers in an atomic and check it after the threads are joined.
 */
#include "tablebases/block_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "platform/pages.h"
#include "tests/support/scratch_directory.h"
#include "tests/tablebases/queries.h"
#include "tests/tablebases/table_writer.h"

namespace pellik::tablebases {
namespace {

// The half must be registered and still usable, since FindTableFiles gives null for one that has
// failed.
TableFiles& FilesOf(const char* name, TableSide side = kTableWhite) { return *FindTableFiles(HalfOf(name, side)); }

// Gives the raw stored entry, not a score. Blocks are counted in bytes, so with two-byte entries
// block 2 starts at entry 8192.
int FirstOfBlock(TableFiles& files, std::uint64_t block) {
  return ProbeTableEntry(files, block * kBlockSize / files.Descriptor().EntryBytes());
}

template <typename Work>
void OnEightThreads(Work work) {
  std::vector<std::thread> threads;
  for (unsigned seed = 1; seed <= 8; ++seed) threads.emplace_back([&work, seed] { work(std::minstd_rand(seed)); });
  for (std::thread& thread : threads) thread.join();
}

TEST(BlockCache, ReplacesTheBlockUsedLeastRecently) {
  const ScratchDirectory directory;
  directory.Write("kpk.nbw", std::string(81664, 1));
  InitTablebases(directory.Path());
  TableFiles& files = FilesOf("kpk");
  const Cache cache(3);
  // The second read of 0 leaves 2 as the oldest, so 6 takes its place; replacement by order of
  // arrival would drop 0 instead.
  for (const int block : {0, 2, 4, 0, 6}) FirstOfBlock(files, block);

  // Only a block that is read again shows the change.
  Plant(directory.Path("kpk.nbw"), 0, std::string(81664, 2));
  for (const int block : {0, 4, 6}) EXPECT_EQ(FirstOfBlock(files, block), 1) << block;
  // This comes last because the miss replaces an entry, which could spoil the checks above.
  EXPECT_EQ(FirstOfBlock(files, 2), 2);
}

TEST(BlockCache, TakesABufferOfAnySize) {
  InitTablebases(kPlainTables);
  // Cut to 32 bits this size would be 100, too little for one block, and the last probe would
  // fail.
  constexpr std::size_t kLarge = (std::size_t{1} << 32) + 100;
  auto* const pages = static_cast<std::byte*>(CommitPages(kLarge));
  // One entry needs 8284 bytes: a byte less is accepted but holds no block, so the probe finds no
  // value.
  const std::tuple<std::size_t, bool, int> sizes[] = {
      {55, false, tb_unavailable}, {8283, true, tb_unavailable}, {8284, true, WinIn(1)}, {kLarge, true, WinIn(1)}};
  for (const auto& [bytes, accepted, value] : sizes) {
    EXPECT_EQ(SetTablebaseCache({pages, bytes}), accepted) << bytes;
    EXPECT_EQ(Probe("w Kb6 Rh1 ka8"), value) << bytes;
  }
  SetTablebaseCache({});
  ReleasePages(pages, kLarge);
}

TEST(BlockCache, EightThreadsGetRightValuesHoweverFewTheEntries) {
  const ScratchDirectory directory;
  std::string large(1563735, '\0');
  std::ranges::generate(large, std::minstd_rand());
  directory.Write("kqkr.nbw", large);
  InitTablebases(directory.Path() + ";" + kCompressedTables);
  const std::pair<TableFiles*, std::string> tables[] = {
      {&FilesOf("kqkr"), large},
      {&FilesOf("krk"), ContentOf(kPlainTables + "/krk.nbw")},
      {&FilesOf("krk", kTableBlack), ContentOf(kPlainTables + "/krk.nbb")}};

  // The plain kqkr file alone has 191 blocks, so even 126 entries cannot hold them all and blocks
  // are replaced in every round.
  for (const std::size_t entries : {1, 2, 126}) {
    const Cache cache(entries);
    std::atomic<int> wrong = 0;
    OnEightThreads([&](std::minstd_rand random) {
      for (int probe = 0; probe < 500; ++probe) {
        const auto& [files, plain] = tables[random() % 3];
        const std::size_t index = random() % plain.size();
        if (ProbeTableEntry(*files, index) != static_cast<std::int8_t>(plain[index])) ++wrong;
      }
    });
    EXPECT_EQ(wrong, 0) << entries << " entries";
  }
}

TEST(BlockCache, AShortReadSwitchesItsExtentOffAndNoOther) {
  const ScratchDirectory directory;
  directory.Write("krnkbn.0.nbw", std::string(2 * kBlockSize + 100, 1));
  directory.Write("krnkbn.1.nbw", std::string(kBlockSize, 2));
  InitTablebases(directory.Path());
  TableFiles& files = FilesOf("krnkbn");
  const Cache cache(2);

  EXPECT_EQ(FirstOfBlock(files, 0), 0x0101);
  // The file has only 100 bytes of block 2. The failure also costs block 1, which is whole on disk
  // but was not read before.
  EXPECT_EQ(FirstOfBlock(files, 2), tb_unavailable);
  EXPECT_EQ(FirstOfBlock(files, 1), tb_unavailable);
  EXPECT_EQ(FirstOfBlock(files, 0), 0x0101) << "it is still in the cache";
  EXPECT_EQ(FirstOfBlock(files, kExtentBytes / kBlockSize), 0x0202);
}

TEST(BlockCache, ACompressedExtentThatEndsEarlyServesNoStaleBytes) {
  // The size of the last extent is accepted for any, so here the first one's last block is short.
  constexpr std::uint64_t kBytes = 8608504032 % kExtentBytes;
  const ScratchDirectory directory;
  // The one-byte blocks only fill up the count and are never decoded here.
  Recipe recipe = {.blocks = std::vector<std::string>(kBytes / kBlockSize, "?")};
  recipe.last_block_size = kBytes % kBlockSize;
  recipe.blocks.emplace_back(recipe.last_block_size, 1);
  directory.Write("krrkbp.0.nbw.emd", Compress(recipe));
  ASSERT_EQ(InitTablebases(directory.Path()), 6);
  const Cache cache;
  EXPECT_EQ(FirstOfBlock(FilesOf("krrkbp"), kBytes / kBlockSize), tb_unavailable);
}

TEST(BlockCache, FilesMayFailWhileOtherThreadsRead) {
  const ScratchDirectory directory;
  Recipe damaged = RecipeFor(std::string(81664, 1));
  // A match at the very start has nothing to copy from, so decoding block 5 fails.
  damaged.blocks[5] = Pack({Match(0, 0)});
  directory.Write("kpk.nbw.emd", Compress(damaged));
  directory.Write("kpk.nbb", std::string(84012, 1));
  directory.Write("kppk.nbw", std::string(1806671, 1));
  InitTablebases(directory.Path());
  // Looked up before the first read, as a half that has failed is no longer found.
  TableFiles* const tables[] = {&FilesOf("kpk"), &FilesOf("kpk", kTableBlack), &FilesOf("kppk")};
  // The failure to open this one closes the streams of all.
  RemoveFile(directory.Path("kpk.nbb"));
  const Cache cache(2);

  std::atomic<int> wrong = 0;
  OnEightThreads([&](std::minstd_rand random) {
    for (int probe = 0; probe < 300; ++probe) {
      const std::size_t table = random() % 3;
      const int stored = FirstOfBlock(*tables[table], random() % 10);
      // The first two halves may give their value or none, depending on how far the other threads
      // have got; kppk must be right every time.
      if (stored != 1 && (stored != tb_unavailable || table == 2)) ++wrong;
    }
  });
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(FindTableFiles(HalfOf("kpk", kTableWhite)), nullptr);
  EXPECT_EQ(FindTableFiles(HalfOf("kpk", kTableBlack)), nullptr);
}

}  // namespace
}  // namespace pellik::tablebases
