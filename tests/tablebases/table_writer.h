// Table files made to order: compressed ones, sound or not, and plain ones of any size that take no room on disk.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tablebases/compressed_table.h"

namespace pellik::tablebases {

// Stands for the low count bits of value. Higher bits are dropped, so a full block size of 8192
// becomes 0 in 13 bits.
struct Bits {
  std::uint32_t value;
  int count;
};

// Writes the highest bit of each field first, without gaps, and fills the last byte with zeros:
// {5, 3} and {1, 1} give 10110000. A 32-bit field on a byte boundary thus has its high byte first.
inline std::string Pack(const std::vector<Bits>& fields) {
  std::string bytes;
  int written = 0;
  for (const auto [value, count] : fields) {
    for (int bit = count - 1; bit >= 0; --bit, ++written) {
      if (written % 8 == 0) bytes += '\0';
      bytes.back() = static_cast<char>(bytes.back() | (value >> bit & 1) << (7 - written % 8));
    }
  }
  return bytes;
}

// A code-length stream in which each length stands as five plain bits.
inline std::vector<Bits> LengthStream(const std::vector<std::uint32_t>& lengths) {
  std::vector<Bits> stream = {{0, 1}, {0, 1}, {3, 5}};
  // Thirty-two codes of five bits fill the code space exactly, so each length is coded as its own
  // value.
  stream.insert(stream.end(), 32, {5, 3});
  stream.insert(stream.end(), 6, {15, 3 + 4});
  for (const std::uint32_t length : lengths) stream.push_back({length, 5});
  return stream;
}

// Under the default code every symbol is its own ten bits.
constexpr Bits Literal(std::uint32_t byte) { return {byte, 10}; }
// Literals take the symbols below 256 and each distance slot the next 32, so Match(1, 6) is 256 +
// 32 + 6 = 294.
constexpr Bits Match(std::uint32_t slot, std::uint32_t length_code) { return {256 + 32 * slot + length_code, 10}; }

struct Recipe {
  std::vector<std::string> blocks;
  std::uint32_t last_block_size = kBlockSize;
  // Makes 64 bytes. The explicit 6 is needed because a string built from the literal alone would
  // end at its first zero.
  std::string signature = std::string(58, 's') + std::string("\r\n\0\0\0\0", 6);
  int log2_block_size = 13;
  // Indexed by the slot of a match; slot 3 has distance 0, which no valid match can use.
  std::array<std::uint32_t, kDistanceSlots> distances = {1, 3, 16, 0};
  std::vector<Bits> length_stream = LengthStream(std::vector<std::uint32_t>(kBlockSymbols, 10));
};

// Every block is stored as it is.
inline Recipe RecipeFor(const std::string& plain) {
  Recipe recipe;
  for (std::size_t start = 0; start < plain.size(); start += kBlockSize) {
    recipe.blocks.push_back(plain.substr(start, kBlockSize));
  }
  // There must be at least one byte of plain data, or there is no last block. For 81664 bytes the
  // blocks are nine of 8192 and one of 7936.
  recipe.last_block_size = static_cast<std::uint32_t>(recipe.blocks.back().size());
  return recipe;
}

inline std::string WithCrc(const std::string& content) {
  return content + Pack({{ComputeSectionCrc(std::as_bytes(std::span(content))), 32}});
}

// The table section without its CRC.
inline std::string SectionOf(const Recipe& recipe) {
  const int bits = recipe.log2_block_size;
  std::vector<Bits> sizes;
  sizes.reserve(recipe.blocks.size() + 1 + recipe.distances.size());
  for (const std::string& block : recipe.blocks) sizes.push_back({static_cast<std::uint32_t>(block.size()), bits});
  sizes.push_back({recipe.last_block_size, bits});
  for (const std::uint32_t distance : recipe.distances) sizes.push_back({distance, bits});
  // Sizes and distances share one run of bits; the length stream is packed apart, so it starts on
  // a byte boundary.
  const std::string body = std::string(8 * recipe.blocks.size(), '\0') + Pack(sizes) + Pack(recipe.length_stream);
  // The 80 is the signature's 64 bytes and 16 for the five fields, and the 4 is the CRC that
  // WithCrc appends.
  return recipe.signature +
         Pack({{static_cast<std::uint32_t>(80 + body.size() + 4), 32},
               {static_cast<std::uint32_t>(bits), 24},
               {kDistanceSlots, 8},
               {static_cast<std::uint32_t>(recipe.blocks.size()), 32},
               {0x004001F5, 32}}) +
         body;
}

inline std::string Compress(const Recipe& recipe) {
  std::string file = WithCrc(SectionOf(recipe));
  for (const std::string& block : recipe.blocks) file += block;
  return file;
}

inline std::string ContentOf(const std::string& path) {
  std::ostringstream content;
  content << std::ifstream(path, std::ios::binary).rdbuf();
  return content.str();
}

inline void WriteSparseFile(const std::string& path, std::uint64_t size) {
  // The file must exist before resize_file can extend it; the added bytes read as zeros.
  std::ofstream(path, std::ios::binary).close();
  std::filesystem::resize_file(path, size);
}

inline void Plant(const std::string& path, std::uint64_t offset, const std::string& bytes) {
  // Opening for reading as well keeps the old content, which opening for writing alone would
  // discard. The file must already exist.
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset)) << bytes;
}

}  // namespace pellik::tablebases
