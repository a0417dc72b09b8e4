// One block of a compressed file, read and then decoded. The two are separate steps because only the reading needs the
// file's lock.
//
// A block as long as its plain bytes is stored as it is. Any other is a stream of symbols: 0 to 255 are literal bytes,
// and the rest are matches, which repeat earlier bytes of the block from one of the file's 24 distances.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/file.h"
#include "tablebases/compressed_table.h"
#include "tablebases/table_error.h"

namespace pellik::tablebases {

// Room for a plain block. Matches are copied in whole words, which may spill into the bytes after it.
inline constexpr std::size_t kSlotSize = kBlockSize + 36;
using BlockSlot = std::span<std::byte, kSlotSize>;

// It lives on the stack of the thread that has missed the cache.
struct BlockDecoder {
  std::array<std::byte, kBlockSize> input;
  std::uint32_t input_size;
  std::uint32_t plain_size;
};

// The table's blocks must be of kBlockSize.
TableError ReadCompressedBlock(BlockDecoder& decoder, const CompressedTable& table, File& file, std::uint32_t block);

// Puts the `plain_size` bytes of the block just read into `output`.
TableError DecodeBlock(const BlockDecoder& decoder, const CompressedTable& table, BlockSlot output);

}  // namespace pellik::tablebases
