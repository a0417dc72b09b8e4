// Canonical Huffman codes: how a file states the length of each symbol's code, and the table that decodes them.
//
// Codes are given out in the order of their length and then of their symbol, starting from all zeros.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "tablebases/bit_reader.h"
#include "tablebases/table_error.h"

namespace pellik::tablebases {

// 0 for a symbol that is not used.
using CodeLength = std::uint16_t;

inline constexpr int kCodeLengthBits = 5;
inline constexpr int kMaxCodeLength = (1 << kCodeLengthBits) - 1;

// The first level is looked up by the next `first_bits` bits, and holds a symbol above the length of its code. For a
// longer code it holds minus the index of a pair of entries, of which the next bit chooses one: a symbol, or minus the
// index of the next pair.
template <int symbols, int first_bits>
struct DecodeTable {
  std::array<std::int16_t, (1 << first_bits) + 2 * symbols> entries;
};

// Accepts only a code that is complete, or one of at most one symbol, which is then decoded from no bits at all.
TableError BuildDecodeTable(std::span<std::int16_t> entries, std::span<const CodeLength> lengths, int first_bits);

template <int symbols, int first_bits>
TableError BuildDecodeTable(DecodeTable<symbols, first_bits>& table, std::span<const CodeLength> lengths) {
  return BuildDecodeTable(table.entries, lengths, first_bits);
}

template <int symbols, int first_bits>
inline int DecodeSymbol(BitReader& reader, const DecodeTable<symbols, first_bits>& table) {
  reader.Refill();
  int entry = table.entries[reader.Peek(first_bits)];
  if (entry >= 0) [[likely]] {
    reader.Skip(entry & kMaxCodeLength);
    return entry >> kCodeLengthBits;
  }
  for (reader.Skip(first_bits); entry < 0; reader.Skip(1)) entry = table.entries[reader.Peek(1) - entry];
  return entry;
}

TableError ReadCodeLengths(BitReader& reader, std::span<CodeLength> lengths);

}  // namespace pellik::tablebases
