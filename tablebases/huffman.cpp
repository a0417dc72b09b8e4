/*
 * Reads the code lengths of a canonical Huffman code from a bit stream, and builds from them the
 * table in which DecodeSymbol looks codes up. The lengths of a large alphabet are themselves
 * coded, so reading them first builds two small tables, whose own lengths are read directly, which
 * ends the recursion. An incomplete code is rejected before it is entered, because the space for
 * the longer codes is reckoned for a complete one.
 */
#include "tablebases/huffman.h"

#include <algorithm>

namespace pellik::tablebases {
namespace {

// By code length: the number of symbols that have it.
using LengthCounts = std::array<std::uint32_t, kMaxCodeLength + 1>;

// From the longest codes up, the nodes of each level must pair off, and end in a single root.
TableError CheckCompleteness(const LengthCounts& counts) {
  std::uint32_t nodes = 0;
  for (int length = kMaxCodeLength; length > 0; --length) {
    // Lengths 1, 2, 2 give 2 nodes at level 2, halved to 1, and 1 + 1 = 2 at level 1, halved to
    // the root. Lengths 1, 2 fail at level 2 with one unpaired node.
    nodes += counts[length];
    if (nodes % 2 != 0) return TableError::kCodeUnpaired;
    nodes /= 2;
  }
  return nodes == 1 ? TableError::kNone : TableError::kCodeSpaceMisfilled;
}

void EnterCodes(std::span<std::int16_t> entries, std::span<const CodeLength> lengths, const LengthCounts& counts,
                int first_bits) {
  std::array<std::uint32_t, kMaxCodeLength + 1> next_code{};
  for (int length = 1; length < kMaxCodeLength; ++length) {
    // The first code of a length follows the last shorter one, with a zero added: for lengths 1,
    // 2, 2 the codes are 0, 10 and 11.
    next_code[length + 1] = (next_code[length] + counts[length]) << 1;
  }
  // A complete code of n symbols branches n - 1 times, so its pairs fit in the 2n entries behind
  // the first level.
  int next_pair = 1 << first_bits;
  for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
    const int length = lengths[symbol];
    if (length == 0) continue;
    const std::uint32_t code = next_code[length]++;
    if (length <= first_bits) {
      const int spare_bits = first_bits - length;
      // A short code fills all entries whose index begins with it: with 8 first bits, code 5 of
      // length 6 takes entries 20 to 23.
      std::ranges::fill(entries.subspan(code << spare_bits, 1U << spare_bits), symbol << kCodeLengthBits | length);
      continue;
    }
    std::size_t node = code >> (length - first_bits);
    for (int bit = length - first_bits - 1; bit >= 0; --bit) {
      // 0 means not yet reached, which holds only because the entries were cleared beforehand.
      if (entries[node] == 0) {
        entries[node] = static_cast<std::int16_t>(-next_pair);
        next_pair += 2;
      }
      node = (code >> bit & 1) - entries[node];
    }
    entries[node] = static_cast<std::int16_t>(symbol);
  }
}

// The lengths of a small alphabet stand one by one, and a 0 is followed by the number of further zeros.
constexpr std::size_t kMaxDirectLengths = 128;
constexpr int kWidthBits = 5;
constexpr int kMaxWidth = 16;
constexpr int kZeroRunBits = 4;

TableError ReadDirectLengths(BitReader& reader, std::span<CodeLength> lengths) {
  const int width = static_cast<int>(reader.Take(kWidthBits));
  if (width == 0 || width > kMaxWidth) return TableError::kBadLengthWidth;
  std::size_t next = 0;
  while (next < lengths.size()) {
    lengths[next] = static_cast<CodeLength>(reader.Take(width));
    // A 0 and then a 5 make six zeros. The further ones are skipped, not written, as
    // ReadCodeLengths has cleared the lengths.
    next += lengths[next] == 0 ? 1 + reader.Take(kZeroRunBits) : 1;
  }
  return next == lengths.size() ? TableError::kNone : TableError::kZeroRunTooLong;
}

// Those of a large alphabet are themselves coded, with two small ones. The first half of the one gives a single length
// and its second half a length that is repeated; the other then says how often.
constexpr int kSmallAlphabet = 64;
constexpr int kHalfAlphabet = kSmallAlphabet / 2;
using SmallCode = DecodeTable<kSmallAlphabet, 8>;

std::uint64_t ReadRun(BitReader& reader, const SmallCode& run_code) {
  const int symbol = DecodeSymbol(reader, run_code);
  if (symbol < kHalfAlphabet) return symbol + 2;
  const int bits = symbol - kHalfAlphabet;
  // Goes on without a gap after 33: symbol 32 gives 34, symbol 33 gives 35 or 36, symbol 34 gives
  // 37 to 40. Symbol 63 can pass 2^32, hence the 64 bits.
  return kHalfAlphabet + 1 + (std::uint64_t{1} << bits) + reader.Take(bits);
}

TableError ReadCodedLengths(BitReader& reader, std::span<CodeLength> lengths) {
  std::array<CodeLength, 2 * kSmallAlphabet> small_lengths;
  SmallCode length_code;
  SmallCode run_code;
  TableError error = ReadCodeLengths(reader, small_lengths);
  if (!Failed(error)) error = BuildDecodeTable(length_code, std::span(small_lengths).first(kSmallAlphabet));
  if (!Failed(error)) error = BuildDecodeTable(run_code, std::span(small_lengths).last(kSmallAlphabet));
  if (Failed(error)) return error;

  while (!lengths.empty()) {
    const int symbol = DecodeSymbol(reader, length_code);
    // Symbol 5 is a single length of 5, symbol 37 a run of them. A run is never 0, so the loop
    // ends even when a code takes no bits.
    const std::uint64_t run = symbol < kHalfAlphabet ? 1 : ReadRun(reader, run_code);
    if (run > lengths.size()) return TableError::kRunTooLong;
    std::ranges::fill(lengths.first(run), symbol % kHalfAlphabet);
    lengths = lengths.subspan(run);
  }
  return TableError::kNone;
}

}  // namespace

TableError BuildDecodeTable(std::span<std::int16_t> entries, std::span<const CodeLength> lengths, int first_bits) {
  LengthCounts counts{};
  for (const CodeLength length : lengths) {
    if (length > kMaxCodeLength) return TableError::kCodeTooLong;
    ++counts[length];
  }
  std::ranges::fill(entries, 0);
  const std::size_t used = lengths.size() - counts[0];
  if (used == 0) return TableError::kNone;
  if (used == 1) {
    if (counts[1] != 1) return TableError::kLoneCodeTooLong;
    const auto symbol = std::ranges::find(lengths, 1) - lengths.begin();
    // The length bits stay 0, so DecodeSymbol skips nothing.
    std::ranges::fill(entries, symbol << kCodeLengthBits);
    return TableError::kNone;
  }
  const TableError error = CheckCompleteness(counts);
  if (!Failed(error)) EnterCodes(entries, lengths, counts, first_bits);
  return error;
}

TableError ReadCodeLengths(BitReader& reader, std::span<CodeLength> lengths) {
  std::ranges::fill(lengths, 0);
  const bool all_unused = reader.Take(1) != 0;
  if (all_unused) return TableError::kNone;
  return lengths.size() <= kMaxDirectLengths ? ReadDirectLengths(reader, lengths) : ReadCodedLengths(reader, lengths);
}

}  // namespace pellik::tablebases
