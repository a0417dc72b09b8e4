// The arithmetic of an index. It is a mixed-radix number, and each digit tells which of the squares open to a group of
// like men they stand on.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace pellik::tablebases {

// Bit n is square n; a1 = 0, h1 = 7, h8 = 63.
using SquareSet = std::uint64_t;

inline constexpr int kSquares = 64;
inline constexpr SquareSet kPawnRanks = 0x00FF'FFFF'FFFF'FF00;

constexpr int FileOf(int square) { return square & 7; }
constexpr int RankOf(int square) { return square >> 3; }
constexpr SquareSet Only(int square) { return SquareSet{1} << square; }

// No table gives a side more men than this besides its king.
inline constexpr int kMaxMenPerSide = 3;

// kCombinations[men][squares]: the ways to put so many like men on so many squares.
inline constexpr auto kCombinations = [] {
  std::array<std::array<std::uint32_t, kSquares + 1>, kMaxMenPerSide + 1> ways{};
  ways[0].fill(1);
  for (int men = 1; men <= kMaxMenPerSide; ++men) {
    for (int squares = 1; squares <= kSquares; ++squares) {
      ways[men][squares] = ways[men][squares - 1] + ways[men - 1][squares - 1];
    }
  }
  return ways;
}();

// One of `radix` possibilities. The default is the digit of no men, which changes no number it is joined to.
struct Digit {
  std::uint64_t value = 0;
  std::uint64_t radix = 1;
};

constexpr Digit Join(Digit high, Digit low) { return {high.value * low.radix + low.value, high.radix * low.radix}; }

// With x1 < x2 < x3 the men's ordinals among the open squares, the digit is x1 + C(x2, 2) + C(x3, 3).
constexpr Digit PlacementDigit(SquareSet men, SquareSet open) {
  std::uint64_t value = 0;
  const auto* ways = kCombinations.data();
  for (; men != 0; men &= men - 1) value += (*++ways)[std::popcount(open & ~men & (men - 1))];
  return {value, (*ways)[std::popcount(open)]};
}

}  // namespace pellik::tablebases
