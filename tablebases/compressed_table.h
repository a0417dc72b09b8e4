// The table section that opens a compressed file, and what the decoder keeps of it.
//
// The plain file is cut into n blocks of 2^b bytes, each compressed on its own with one Huffman code for all. Numbers
// are big-endian.
//
//   80 bytes    the header: signature, size of the section, b, n
//   8n bytes    reserved
//   b bits each the n compressed sizes and the plain size of the last block (0 for 2^b), then the 24 match distances
//               from the next whole byte, the lengths of the 1024 codes
//   4 bytes     at the end of the section, the CRC of all before them
//               the blocks, back to back
//
// The files come from elsewhere, so nothing in them is trusted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/file.h"
#include "tablebases/huffman.h"
#include "tablebases/table_error.h"

namespace pellik::tablebases {

// Of the cache, and of every compressed file that it can use.
inline constexpr std::uint32_t kBlockSize = 8192;

inline constexpr int kBlockSymbols = 1024;
inline constexpr int kDistanceSlots = 24;

// Never changed after loading, so any number of threads may decode with it.
struct CompressedTable {
  DecodeTable<kBlockSymbols, 13> decode_table;
  std::array<std::uint32_t, kDistanceSlots> distances;
  std::uint32_t block_size;
  std::uint32_t last_block_size;
  std::uint32_t block_count;
  // There may be millions of blocks, so only every sixteenth has its whole offset. The others have their distance from
  // the nearer of those.
  std::vector<std::uint32_t> group_base;
  std::vector<std::uint16_t> offset_delta;
};

// Reads from the start of the file. `table` is set only on success.
TableError LoadCompressedTableHeader(std::unique_ptr<const CompressedTable>& table, File& file);

// Where a block begins in the file, or, for `block_count`, where the last one ends. Needs blocks of at most kBlockSize.
std::uint32_t ComputeBlockOffset(const CompressedTable& table, std::uint32_t block);

// The table's share of TablebaseMemory().
std::size_t MemoryOf(const CompressedTable& table);

std::uint32_t ComputeSectionCrc(std::span<const std::byte> bytes);

}  // namespace pellik::tablebases
