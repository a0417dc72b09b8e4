/*
 * Loads the section that opens a compressed table file, and later tells where in that file a block
 * lies. The header's fields are checked first, then the section is read and its CRC compared, and
 * only then are sizes, distances and code lengths taken from it. The order matters: the field
 * checks bound the shifts and the allocation that follow, and the block count is held against the
 * section before an array is sized by it. Offsets are packed into 16-bit distances while loading,
 * and ComputeBlockOffset unpacks them by the same rule.
 */
#include "tablebases/compressed_table.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string_view>

namespace pellik::tablebases {
namespace {

constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kReservedPerBlock = 8;
constexpr std::size_t kCrcSize = 4;
constexpr std::uint32_t kFormatCode = 0x004001F5;
constexpr int kMaxLog2BlockSize = 16;
constexpr std::uint32_t kMaxOffset = std::numeric_limits<std::int32_t>::max();

// A block is at most eight blocks away from the base it counts from, and 8 * 8192 = 65536, so its
// distance fits in 16 bits except for that one largest value.
constexpr std::uint32_t kBlocksPerGroup = 16;

// What a table is counted as apart from its offsets, so that every system reports the same figure.
constexpr std::size_t kFixedTableMemory = 20644;
static_assert(sizeof(CompressedTable) <= kFixedTableMemory);

// Unlike that of the usual CRC-32, this table applies the polynomial when the bit shifted out is 0.
constexpr auto crc_table = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) == 0 ? 0xEDB88320 : 0);
    table[byte] = crc;
  }
  return table;
}();

struct CompressedTableHeader {
  // A view of the bytes given to ParseHeader, which must outlive it.
  std::string_view signature;
  std::uint32_t section_size;
  int log2_block_size;
  int distance_count;
  std::uint32_t block_count;
  std::uint32_t format_code;
};

CompressedTableHeader ParseHeader(std::span<const std::byte, kHeaderSize> bytes) {
  return {.signature = {reinterpret_cast<const char*>(bytes.data()), 64},
          .section_size = ReadBigEndian32(&bytes[64]),
          .log2_block_size = std::to_integer<int>(bytes[70]),
          .distance_count = std::to_integer<int>(bytes[71]),
          .block_count = ReadBigEndian32(&bytes[72]),
          .format_code = ReadBigEndian32(&bytes[76])};
}

// The wording belongs to the program that wrote the file; only the form is fixed.
bool IsSignature(std::string_view signature) {
  // The length is given because the text would otherwise end at its first zero byte.
  constexpr std::string_view kEnding("\r\n\0\0\0\0", 6);
  const auto is_text = [](unsigned char c) { return c >= ' ' || c == '\t' || c == '\r' || c == '\n'; };
  return signature.ends_with(kEnding) &&
         std::ranges::all_of(signature.substr(0, signature.size() - kEnding.size()), is_text);
}

TableError CheckHeader(const CompressedTableHeader& header) {
  if (!IsSignature(header.signature)) return TableError::kBadSignature;
  if (header.log2_block_size == 0 || header.log2_block_size > kMaxLog2BlockSize) return TableError::kBadSizes;
  // Leaves at least the header once the CRC is cut off, so ParseSection cannot subtract below
  // zero.
  if (header.section_size < kHeaderSize + kCrcSize || header.section_size > kMaxOffset) return TableError::kBadSizes;
  if (header.distance_count != kDistanceSlots) return TableError::kBadDistanceCount;
  if (header.format_code != kFormatCode) return TableError::kBadFormatCode;
  return TableError::kNone;
}

// With 13 bits, 1 to 8191 stand for themselves and 0 for 8192. No size is therefore 0, and the
// offsets strictly rise.
std::uint32_t TakeSize(BitReader& reader, int log2_block_size) {
  const std::uint32_t size = reader.Take(log2_block_size);
  return size != 0 ? size : 1U << log2_block_size;
}

bool CountsFromNextGroup(std::uint32_t block) { return block % kBlocksPerGroup >= kBlocksPerGroup / 2; }

TableError ReadOffsets(CompressedTable& table, const CompressedTableHeader& header, BitReader& reader) {
  // One base for each group begun, and one more for the end. With 40 blocks that makes 40 / 16 + 2
  // = 4: for blocks 0, 16 and 32, and for the end of the last block.
  table.group_base.resize(table.block_count / kBlocksPerGroup + 2);
  table.offset_delta.resize(table.block_count + 1);
  std::uint32_t offset = header.section_size;
  for (std::uint32_t block = 0; block <= table.block_count; ++block) {
    if (block % kBlocksPerGroup == 0) table.group_base[block / kBlocksPerGroup] = offset;
    table.offset_delta[block] = static_cast<std::uint16_t>(offset);
    if (block < table.block_count) offset += TakeSize(reader, header.log2_block_size);
    // Tested at each step, so that the sum stays below 2^31 + 2^16 and cannot wrap.
    if (offset > kMaxOffset) return TableError::kOffsetTooLarge;
  }
  table.group_base.back() = offset;

  // Only now are the bases known from which the low halves of the offsets can be made distances.
  for (std::uint32_t block = 0; block <= table.block_count; ++block) {
    const std::uint32_t group = block / kBlocksPerGroup;
    std::uint16_t& delta = table.offset_delta[block];
    // Modulo 2^16 the low halves suffice. For a base of 70000 and an offset of 69000, whose low
    // half is 3464, 70000 - 3464 = 66536 is stored as 1000.
    delta = static_cast<std::uint16_t>(CountsFromNextGroup(block) ? table.group_base[group + 1] - delta
                                                                  : delta - table.group_base[group]);
  }
  return TableError::kNone;
}

TableError ReadSizeStream(CompressedTable& table, const CompressedTableHeader& header, BitReader reader) {
  table.block_size = 1U << header.log2_block_size;
  table.block_count = header.block_count;
  // The reader goes on from here to the values that follow in the same bits. After an error they
  // mean nothing, but then the table is dropped.
  const TableError error = ReadOffsets(table, header, reader);
  table.last_block_size = TakeSize(reader, header.log2_block_size);
  for (std::uint32_t& distance : table.distances) distance = reader.Take(header.log2_block_size);
  return error;
}

TableError ReadBlockCode(CompressedTable& table, BitReader reader) {
  std::array<CodeLength, kBlockSymbols> lengths;
  // Only the start of these lengths is known beforehand, so running off the end has to be tested
  // after reading them.
  if (Failed(ReadCodeLengths(reader, lengths)) || reader.HasOverrun()) return TableError::kBadCodeLengths;
  return Failed(BuildDecodeTable(table.decode_table, lengths)) ? TableError::kBadBlockCode : TableError::kNone;
}

TableError ParseSection(CompressedTable& table, const CompressedTableHeader& header,
                        std::span<const std::byte> section) {
  const std::span content = section.first(section.size() - kCrcSize);
  if (ComputeSectionCrc(content) != ReadBigEndian32(&section[content.size()])) return TableError::kBadCrc;

  const std::uint64_t blocks = header.block_count;
  const std::uint64_t sizes_start = kHeaderSize + kReservedPerBlock * blocks;
  // Rounded up to a whole byte. With 100 blocks and 13 bits it is 880 + (125 * 13 + 7) / 8 = 880 +
  // 204 = 1084. The sums are in 64 bits because 8 times a 32-bit count could wrap.
  const std::uint64_t lengths_start = sizes_start + ((blocks + 1 + kDistanceSlots) * header.log2_block_size + 7) / 8;
  // Each block needs 8 reserved bytes, so passing this also bounds the arrays of ReadOffsets by
  // the size of the section.
  if (blocks == 0 || lengths_start > content.size()) return TableError::kBadBlockCount;

  const TableError error = ReadSizeStream(table, header, BitReader(content.subspan(sizes_start)));
  return Failed(error) ? error : ReadBlockCode(table, BitReader(content.subspan(lengths_start)));
}

}  // namespace

TableError LoadCompressedTableHeader(std::unique_ptr<const CompressedTable>& table, File& file) {
  std::array<std::byte, kHeaderSize> header_bytes;
  if (file.Read(header_bytes) != kHeaderSize) return TableError::kShortHeader;
  const CompressedTableHeader header = ParseHeader(header_bytes);
  if (const TableError error = CheckHeader(header); Failed(error)) return error;

  // Tested first, so that a header cannot ask for more memory than its file could fill.
  if (file.Size().value_or(0) < header.section_size) return TableError::kShortSection;
  const std::unique_ptr<std::byte[]> storage(new (std::nothrow) std::byte[header.section_size]);
  if (!storage) return TableError::kNoMemoryForSection;
  const std::span section(storage.get(), header.section_size);
  // The header is read again because the CRC covers it too.
  if (!file.Seek(0) || file.Read(section) != section.size()) return TableError::kShortSection;

  // Its numbers are uninitialised until ParseSection has succeeded, so a failed load must not hand
  // it out.
  std::unique_ptr<CompressedTable> loaded(new (std::nothrow) CompressedTable);
  if (!loaded) return TableError::kNoMemoryForTable;
  const TableError error = ParseSection(*loaded, header, section);
  if (!Failed(error)) table = std::move(loaded);
  return error;
}

std::uint32_t ComputeBlockOffset(const CompressedTable& table, std::uint32_t block) {
  const std::uint32_t group = block / kBlocksPerGroup;
  const std::uint32_t delta = table.offset_delta[block];
  if (!CountsFromNextGroup(block)) return table.group_base[group] + delta;
  // Eight stored blocks make 2^16 bytes, which is held as 0. No block is empty, so only the end has a true 0.
  const bool wrapped = delta == 0 && block != table.block_count;
  // Of 40 blocks, the end is number 40 and counts from group_base[3], which is the end itself, so
  // its 0 is subtracted as it is.
  return table.group_base[group + 1] - (wrapped ? 1U << 16 : delta);
}

std::size_t MemoryOf(const CompressedTable& table) {
  return kFixedTableMemory + std::span(table.group_base).size_bytes() + std::span(table.offset_delta).size_bytes();
}

std::uint32_t ComputeSectionCrc(std::span<const std::byte> bytes) {
  std::uint32_t crc = 0;
  for (const std::byte byte : bytes) crc = (crc >> 8) ^ crc_table[(crc ^ std::to_integer<std::uint32_t>(byte)) & 0xFF];
  return crc;
}

}  // namespace pellik::tablebases
