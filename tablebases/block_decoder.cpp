/*
 * Reads one block's bytes from the file and expands them into a cache slot. ReadCompressedBlock
 * must come first, since it leaves in the BlockDecoder both the bytes and the two sizes that
 * DecodeBlock goes by. Comparing those sizes picks a plain copy or the symbol decoder.
 */
#include "tablebases/block_decoder.h"

#include <cstring>

namespace pellik::tablebases {
namespace {

constexpr unsigned kLiterals = 256;
// Each distance has a match symbol for each length code. The first codes are lengths; the others take extra bits.
constexpr unsigned kLengthCodes = 32;
constexpr unsigned kLastPlainLengthCode = 14;
static_assert(kLiterals + kDistanceSlots * kLengthCodes == kBlockSymbols);

constexpr std::size_t kCopyStride = 16;
static_assert(kBlockSize + kCopyStride <= kSlotSize);

inline std::size_t ReadMatchLength(BitReader& reader, unsigned code) {
  if (code <= kLastPlainLengthCode) return code + 1;
  const int bits = static_cast<int>(code - kLastPlainLengthCode);
  // Code 15 takes one bit and gives 16 or 17, code 16 takes two and gives 18 to 21, so the ranges
  // join without gaps.
  return kLastPlainLengthCode + (1U << bits) + reader.Take(bits);
}

// A match that is longer than its distance repeats itself.
void CopyMatch(std::byte* to, std::size_t distance, std::size_t length) {
  const std::byte* from = to - distance;
  if (length <= distance && length <= kCopyStride) {
    // The stride may overlap its source, hence memmove. Bytes beyond `length` are spill, which
    // later symbols overwrite or which lands in the slot's spare room.
    std::memmove(to, from, kCopyStride);
  } else if (distance >= kCopyStride) {
    for (std::size_t done = 0; done < length; done += kCopyStride) std::memcpy(to + done, from + done, kCopyStride);
  } else if (distance == 1) {
    std::memset(to, std::to_integer<int>(*from), length);
  } else {
    for (std::size_t done = 0; done < length; ++done) to[done] = from[done];
  }
}

TableError DecodeLzHuffman(const CompressedTable& table, std::span<const std::byte> input, std::byte* output,
                           std::size_t plain_size) {
  BitReader reader(input);
  // Every symbol adds at least one byte, so the loop ends even on the zeros that follow a damaged
  // stream.
  for (std::size_t done = 0; done < plain_size;) {
    const unsigned symbol = DecodeSymbol(reader, table.decode_table);
    if (symbol < kLiterals) {
      output[done++] = static_cast<std::byte>(symbol);
      continue;
    }
    // Symbol 300 is 44 past the literals: distance slot 1 and length code 12, thus 13 bytes.
    const std::size_t distance = table.distances[(symbol - kLiterals) / kLengthCodes];
    const std::size_t length = ReadMatchLength(reader, (symbol - kLiterals) % kLengthCodes);
    // Tested before the copy, which would otherwise read before the block or write past its plain
    // size.
    if (distance == 0 || distance > done || done + length > plain_size) return TableError::kBadMatch;
    CopyMatch(output + done, distance, length);
    done += length;
  }
  return reader.HasOverrun() ? TableError::kBlockOverrun : TableError::kNone;
}

}  // namespace

TableError ReadCompressedBlock(BlockDecoder& decoder, const CompressedTable& table, File& file, std::uint32_t block) {
  if (block >= table.block_count) return TableError::kNoSuchBlock;
  const std::uint32_t start = ComputeBlockOffset(table, block);
  // The next block's offset is this one's end, also for the last block.
  decoder.input_size = ComputeBlockOffset(table, block + 1) - start;
  decoder.plain_size = block + 1 == table.block_count ? table.last_block_size : table.block_size;
  if (!file.Seek(start)) return TableError::kSeekFailed;
  const std::span input = std::span(decoder.input).first(decoder.input_size);
  return file.Read(input) == input.size() ? TableError::kNone : TableError::kShortBlock;
}

TableError DecodeBlock(const BlockDecoder& decoder, const CompressedTable& table, BlockSlot output) {
  const std::span input = std::span(decoder.input).first(decoder.input_size);
  if (input.size() != decoder.plain_size) return DecodeLzHuffman(table, input, output.data(), decoder.plain_size);
  std::memcpy(output.data(), input.data(), input.size());
  return TableError::kNone;
}

}  // namespace pellik::tablebases
