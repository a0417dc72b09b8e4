// The leading digit of every index: the two kings and the men of the side to move, numbered together.
//
// The numbering leaves out kings that touch, king pairs that folding the board turns into others, and men that would
// give a check which cannot be blocked. How many placements remain depends on where the kings stand, so each king pair
// has a base from which its placements are counted.
#pragma once

#include <array>
#include <cstdint>

#include "tablebases/index/query.h"
#include "tablebases/index/squares.h"

namespace pellik::tablebases {

// A kPawn belongs to the side to move and advances up the board. A lone king has no men to be numbered with, and takes
// the other side's pawns instead: the kOpposingPawn.
enum EnumerationKind : std::uint8_t { kOpposingPawn, kPawn, kKnight, kBishop, kRook, kQueen, kKinds };

// The men of one side besides its king.
using KindCounts = std::array<int, kKinds>;

inline constexpr std::array<SquareSet Men::*, kKinds> kMenOfKind = {&Men::pawns,   &Men::pawns, &Men::knights,
                                                                    &Men::bishops, &Men::rooks, &Men::queens};

// Some of the kinds of one side, in an order that matters.
struct KindOrder {
  std::array<EnumerationKind, kMaxMenPerSide> kinds{};
  std::uint8_t size = 0;

  void Add(EnumerationKind kind) { kinds[size++] = kind; }
  const EnumerationKind* begin() const { return kinds.data(); }
  const EnumerationKind* end() const { return kinds.data() + size; }
};

// The number of each pair of the mover's king and the other king.
using KingPairIndex = std::array<std::array<std::int16_t, kSquares>, kSquares>;
inline constexpr int illegal_king_pair = 4000;
inline constexpr int kKingPairsWithPawns = 1806;

// Without pawns the mover's king is folded into the triangle a1-d1-d4; when that leaves it on the long diagonal, the
// other king is folded onto or below the diagonal. This is the test for the last fold, the one along that diagonal.
constexpr bool LiesAboveDiagonal(int king, int other_king) {
  const int deciding_king = FileOf(king) == RankOf(king) ? other_king : king;
  return RankOf(deciding_king) > FileOf(deciding_king);
}

struct Enumeration {
  const KingPairIndex* king_pair_index;
  KindOrder order;  // most significant first
  std::uint32_t group_total;
  std::array<std::uint32_t, kKingPairsWithPawns> base;
};

// Built when first asked for and kept for good. Not to be called by two threads at once.
const Enumeration& GetEnumeration(const KindCounts& group, bool table_has_pawns);

// allowed_squares[kind][other king]: where a man that is numbered with the mover's king may stand.
extern const std::array<std::array<SquareSet, kSquares>, kKinds> allowed_squares;

// A king may stand wherever a queen may.
inline bool KingsAreApart(int king, int other_king) { return (allowed_squares[kQueen][other_king] & Only(king)) != 0; }

// Men of different kinds take no account of each other, so some numbers put two on one square and are never used.
inline SquareSet OpenSquares(EnumerationKind kind, int king, int other_king) {
  return allowed_squares[kind][other_king] & ~Only(king);
}

// The leading digit, and the squares of the group and both kings. The kings must be apart, and the symmetry must fold
// them into a pair that has a number.
inline Placement PlaceGroup(const Enumeration& enumeration, Symmetry symmetry, const Men& men, int king,
                            int other_king) {
  king = kFoldedSquare[symmetry][king];
  other_king = kFoldedSquare[symmetry][other_king];
  SquareSet squares = Only(king) | Only(other_king);
  std::uint32_t number = 0;
  for (const EnumerationKind kind : enumeration.order) {
    const SquareSet open = OpenSquares(kind, king, other_king);
    const Placement like_men = PlaceMen(symmetry, men.*kMenOfKind[kind], open);
    // Only the first kind can have several men, so the radix of each later one is just its number of squares.
    number = number * std::popcount(open) + like_men.digit;
    squares |= like_men.squares;
  }
  return {enumeration.base[(*enumeration.king_pair_index)[king][other_king]] + number, squares};
}

}  // namespace pellik::tablebases
