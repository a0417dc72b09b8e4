// The leading digit of every index: the two kings and the men of the side to move, numbered together.
//
// The numbering leaves out kings that touch, king pairs that folding the board turns into others, and men that would
// give a check which cannot be blocked. How many placements remain depends on where the kings stand, so each king pair
// has a base from which its placements are counted.
#pragma once

#include <array>
#include <cstdint>

#include "tablebases/index/digits.h"

namespace pellik::tablebases {

// A kPawn belongs to the side to move and advances up the board. A lone king has no men to be numbered with, and takes
// the other side's pawns instead: the kOpposingPawn.
enum EnumerationKind : std::uint8_t { kOpposingPawn, kPawn, kKnight, kBishop, kRook, kQueen, kKinds };

// The men of one side besides its king.
using KindCounts = std::array<int, kKinds>;

struct PieceSquareList {
  std::array<SquareSet, kKinds> men;
  int king;
};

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

// The squares must be folded, and the kings must not touch. Men of kinds outside the enumeration are passed over.
Digit GroupNumber(const Enumeration& enumeration, const PieceSquareList& mover, int other_king);

bool KingsTouch(int king, int other_king);

}  // namespace pellik::tablebases
