/*
 * Expands compressed tables and compares the outcome with the plain bytes or with the one
 * TableError that the damage should cause. Expand goes the whole way through a file: it loads the
 * header, which the block reads need, then reads and decodes block after block and stops at the
 * first error. The inputs are fixtures or come from the table writer, whose default code lets a
 * test spell out literals and matches by hand.
 */
#include "tablebases/compressed_table.h"

#include <gtest/gtest.h>

#include <variant>

#include "tablebases/block_decoder.h"
#include "tests/support/scratch_directory.h"
#include "tests/tablebases/queries.h"
#include "tests/tablebases/table_writer.h"

namespace pellik::tablebases {
namespace {

using Outcome = std::variant<std::string, TableError>;

// The plain file, or the first thing that is wrong with the compressed one.
Outcome Expand(const std::string& compressed) {
  const ScratchDirectory directory;
  directory.Write("table", compressed);
  File file(directory.Path("table"), FileMode::kRead);
  std::unique_ptr<const CompressedTable> table;
  if (const TableError error = LoadCompressedTableHeader(table, file); Failed(error)) return error;
  std::string plain;
  for (std::uint32_t block = 0; block < table->block_count; ++block) {
    BlockDecoder decoder;
    std::array<std::byte, kSlotSize> slot;
    if (const TableError error = ReadCompressedBlock(decoder, *table, file, block); Failed(error)) return error;
    if (const TableError error = DecodeBlock(decoder, *table, slot); Failed(error)) return error;
    // The slot has a fixed size and only its first plain_size bytes are content, which matters for
    // a short last block.
    plain.append(reinterpret_cast<const char*>(slot.data()), decoder.plain_size);
  }
  return plain;
}

std::string OneBlock(const std::vector<Bits>& stream, std::uint32_t plain_size) {
  return Compress({.blocks = {Pack(stream)}, .last_block_size = plain_size});
}

TEST(CompressedTable, ExpandsToThePlainFile) {
  for (const std::string name : {"/krk.nbw", "/krk.nbb", "/kqk.nbw", "/kqk.nbb"}) {
    EXPECT_TRUE(Expand(ContentOf(kCompressedTables + name + ".emd")) == Outcome(ContentOf(kPlainTables + name)))
        << name;
  }
}

TEST(CompressedTable, MatchesRepeatThemselvesAndMayFillTheBlock) {
  // The lower length codes copy one byte more than their number, so Match(1, 6) copies 7 bytes
  // from 3 back. Code 15 starts at 16 and takes one extra bit, here 1, for 17 bytes: 3 + 7 + 17 =
  // 27.
  EXPECT_EQ(Expand(OneBlock({Literal('a'), Literal('b'), Literal('c'), Match(1, 6), Match(0, 15), {1, 1}}, 27)),
            Outcome("abcabcabca" + std::string(17, 'a')));
  // The literal and Match(0, 14) give 16 bytes, so distance 16 reaches back to exactly the first.
  // Code 26 means 14 + 4096 plus twelve extra bits, here 4066, which ends right at 8192.
  EXPECT_EQ(Expand(OneBlock({Literal('a'), Match(0, 14), Match(2, 26), {8192 - 16 - 14 - 4096, 12}}, 8192)),
            Outcome(std::string(8192, 'a')));
}

TEST(CompressedTable, ALoneSymbolTakesNoBits) {
  std::vector<std::uint32_t> lengths(kBlockSymbols);
  lengths['z'] = 1;
  // At one bit each, 100 symbols would need 13 bytes, and the block has one.
  EXPECT_EQ(Expand(Compress({.blocks = {"?"}, .last_block_size = 100, .length_stream = LengthStream(lengths)})),
            Outcome(std::string(100, 'z')));
}

TEST(CompressedTable, RunsOfStoredBlocksKeepExactOffsets) {
  for (const std::size_t blocks : {1, 8, 9, 16, 24, 32, 33}) {
    std::string plain;
    // Each block is filled with its own number, so a wrong offset shows up as the bytes of another
    // block.
    for (std::size_t block = 0; block < blocks; ++block) plain.append(kBlockSize, static_cast<char>(block));
    EXPECT_TRUE(Expand(Compress(RecipeFor(plain))) == Outcome(plain)) << blocks;
  }
}

TEST(CompressedTable, RefusesADamagedSection) {
  const Recipe sound = RecipeFor("plain");
  // Overwrites whole bytes and makes the CRC anew, so that the damage is not reported as kBadCrc.
  // The text at the end is the single stored block.
  const auto patched = [&](std::size_t offset, Bits bits) {
    return WithCrc(SectionOf(sound).replace(offset, bits.count / 8, Pack({bits}))) + "plain";
  };
  const auto with_stream = [&](const std::vector<Bits>& stream) {
    Recipe recipe = sound;
    recipe.length_stream = stream;
    return Compress(recipe);
  };
  // The symbols filled in by resize have length 0 and so no code. Lengths {1, 2} cover 1/2 + 1/4
  // of the code space, too little, and {1, 1, 1, 1} cover twice of it, too much.
  const auto with_lengths = [&](std::vector<std::uint32_t> lengths) {
    lengths.resize(kBlockSymbols);
    return with_stream(LengthStream(lengths));
  };
  // Both small codes have a lone symbol: a run of zeros, and the run of 2^31 and more.
  const std::vector<Bits> endless_run = {{0, 2},  {1, 5},  {15, 5}, {15, 5}, {1, 1}, {15, 5},  {15, 5},
                                         {15, 5}, {15, 5}, {15, 5}, {13, 5}, {1, 1}, {~0U, 31}};

  // The offsets are those of SectionOf: section size at 64, block size exponent at 70, distance
  // count at 71, block count at 72. An empty block is written with size 0, which counts as a full
  // 8192, so 2^18 of them reach 2^31.
  const std::pair<std::string, TableError> cases[] = {
      {Compress(sound).substr(0, 79), TableError::kShortHeader},
      {patched(10, {0, 8}), TableError::kBadSignature},
      {patched(58, {' ', 8}), TableError::kBadSignature},
      {patched(63, {1, 8}), TableError::kBadSignature},
      {patched(64, {83, 32}), TableError::kBadSizes},
      {patched(64, {0x8000'0100, 32}), TableError::kBadSizes},
      {patched(64, {0x7FFF'FFFF, 32}), TableError::kShortSection},
      {patched(70, {0, 8}), TableError::kBadSizes},
      {patched(70, {17, 8}), TableError::kBadSizes},
      {patched(71, {23, 8}), TableError::kBadDistanceCount},
      {patched(72, {0, 32}), TableError::kBadBlockCount},
      {patched(72, {1000, 32}), TableError::kBadBlockCount},
      {patched(72, {0xFFFF'FFFF, 32}), TableError::kBadBlockCount},
      {patched(79, {0, 8}), TableError::kBadFormatCode},
      {Compress(sound).replace(68, 1, "x"), TableError::kBadCrc},
      {WithCrc(SectionOf({.blocks = std::vector<std::string>(1 << 18)})), TableError::kOffsetTooLarge},
      {with_stream(LengthStream({1, 1})), TableError::kBadCodeLengths},
      {with_stream({{0, 2}, {0, 5}, {0, 32}}), TableError::kBadCodeLengths},
      {with_stream(endless_run), TableError::kBadCodeLengths},
      {with_lengths({2}), TableError::kBadBlockCode},
      {with_lengths({1, 2}), TableError::kBadBlockCode},
      {with_lengths({1, 1, 1, 1}), TableError::kBadBlockCode},
  };
  EXPECT_EQ(Expand(patched(0, {'W', 8})), Outcome("plain")) << "any wording of the signature will do";
  for (const auto& each : cases) EXPECT_EQ(Expand(each.first), Outcome(each.second)) << "case " << &each - cases;
}

TEST(CompressedTable, RefusesADamagedBlock) {
  // Sound as it stands: one literal and a match of 9 bytes make the 10.
  const std::string whole = OneBlock({Literal('a'), Match(0, 8)}, 10);
  // Length code 31 with its 17 extra bits all set asks for 14 + 131072 + 131071 = 262157 bytes,
  // far more than a block holds.
  const std::pair<std::string, TableError> cases[] = {
      {OneBlock({Literal('a'), Match(3, 8)}, 10), TableError::kBadMatch},  // a distance of 0
      {OneBlock({Literal('a'), Match(1, 8)}, 10), TableError::kBadMatch},  // from before the block
      {OneBlock({Literal('a'), Match(0, 31), {0x1FFFF, 17}}, 8192), TableError::kBadMatch},
      {OneBlock({Literal('a')}, 8192), TableError::kBlockOverrun},
      {whole.substr(0, whole.size() - 1), TableError::kShortBlock},
  };
  for (const auto& each : cases) EXPECT_EQ(Expand(each.first), Outcome(each.second)) << "case " << &each - cases;
}

}  // namespace
}  // namespace pellik::tablebases
