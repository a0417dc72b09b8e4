// Sets of squares: turning them by the symmetries of the board, and numbering the ways to put like men on them.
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

// One of the eight symmetries, as a sum of these. The reflection in the diagonal a1-h8 comes after the mirrors.
using Symmetry = unsigned;
inline constexpr Symmetry kMirrorFiles = 1;
inline constexpr Symmetry kMirrorRanks = 2;
inline constexpr Symmetry kTranspose = 4;

// kFoldedSquare[symmetry][square]
inline constexpr auto kFoldedSquare = [] {
  std::array<std::array<std::uint8_t, kSquares>, 8> folded{};
  for (Symmetry symmetry = 0; symmetry < folded.size(); ++symmetry) {
    for (int square = 0; square < kSquares; ++square) {
      const int file = (symmetry & kMirrorFiles) != 0 ? 7 - FileOf(square) : FileOf(square);
      const int rank = (symmetry & kMirrorRanks) != 0 ? 7 - RankOf(square) : RankOf(square);
      const bool transposes = (symmetry & kTranspose) != 0;
      folded[symmetry][square] = static_cast<std::uint8_t>(transposes ? 8 * file + rank : 8 * rank + file);
    }
  }
  return folded;
}();

constexpr SquareSet Fold(Symmetry symmetry, SquareSet squares) {
  SquareSet folded = 0;
  for (; squares != 0; squares &= squares - 1) folded |= Only(kFoldedSquare[symmetry][std::countr_zero(squares)]);
  return folded;
}

constexpr SquareSet UpsideDown(SquareSet squares) { return __builtin_bswap64(squares); }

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

// Which of those ways this is: x1 + C(x2, 2) + C(x3, 3), where x1 < x2 < x3 count the open squares below each man.
constexpr std::uint32_t PlacementDigit(SquareSet men, SquareSet open) {
  std::uint32_t digit = 0;
  for (int man = 1; men != 0; ++man, men &= men - 1) {
    digit += kCombinations[man][std::popcount(open & ~men & (men - 1))];
  }
  return digit;
}

struct Placement {
  std::uint32_t digit;
  SquareSet squares;  // folded
};

// Folds like men and numbers them among squares that are folded already.
constexpr Placement PlaceMen(Symmetry symmetry, SquareSet men, SquareSet open) {
  // Most kinds have a single man, who needs neither loop.
  if (men != 0 && (men & (men - 1)) == 0) [[likely]] {
    const SquareSet square = Only(kFoldedSquare[symmetry][std::countr_zero(men)]);
    return {static_cast<std::uint32_t>(std::popcount(open & (square - 1))), square};
  }
  const SquareSet squares = Fold(symmetry, men);
  return {PlacementDigit(squares, open), squares};
}

}  // namespace pellik::tablebases
