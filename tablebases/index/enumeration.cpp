/*
 * Numbers the placements of the two kings together with one group of men, for PlaceGroup to look
 * up. The allowed squares and the numbers of the king pairs are worked out at compile time, while
 * the bases of a group are added up when it is first asked for. PlaceGroup counts within a king
 * pair by the same order of kinds and the same open squares as the bases were made with, so a
 * change to either must reach both.
 */
#include "tablebases/index/enumeration.h"

#include <map>
#include <memory>
#include <utility>

#include "tablebases/index/setup_error.h"

namespace pellik::tablebases {
namespace {

// Whether a man attacks a king so many files to its right and ranks above it, with no square between them.
constexpr bool ChecksAtContact(int kind, int files, int ranks) {
  // 1 is a neighbour along a rank or file, 2 a diagonal one and 5 a knight's jump. The same
  // square, 0, counts for a queen, so NumberKingPairs takes it as touching.
  const int squared_distance = files * files + ranks * ranks;
  switch (kind) {
    case kPawn: return squared_distance == 2 && ranks == 1;
    case kKnight: return squared_distance == 5;
    case kBishop: return squared_distance == 2;
    case kRook: return squared_distance == 1;
    case kQueen: return squared_distance <= 2;
    default: return false;
  }
}

constexpr auto FindAllowedSquares() {
  std::array<std::array<SquareSet, kSquares>, kKinds> allowed{};
  for (int kind = 0; kind < kKinds; ++kind) {
    for (int king = 0; king < kSquares; ++king) {
      SquareSet squares = (kind <= kPawn ? kPawnRanks : ~SquareSet{0}) & ~Only(king);
      for (int square = 0; square < kSquares; ++square) {
        const int files = FileOf(king) - FileOf(square);
        if (ChecksAtContact(kind, files, RankOf(king) - RankOf(square))) squares &= ~Only(square);
      }
      allowed[kind][king] = squares;
    }
  }
  return allowed;
}

constexpr bool IsFolded(int king, int other_king, bool table_has_pawns) {
  return FileOf(king) < 4 && (table_has_pawns || (RankOf(king) < 4 && !LiesAboveDiagonal(king, other_king)));
}

constexpr KingPairIndex NumberKingPairs(bool table_has_pawns) {
  KingPairIndex index{};
  std::int16_t next = 0;
  for (int king = 0; king < kSquares; ++king) {
    for (int other_king = 0; other_king < kSquares; ++other_king) {
      const bool touch = ChecksAtContact(kQueen, FileOf(king) - FileOf(other_king), RankOf(king) - RankOf(other_king));
      // Only a pair that is kept uses up a number. With pawns that makes 1806, the size of
      // Enumeration::base, and illegal_king_pair lies above it.
      index[king][other_king] = IsFolded(king, other_king, table_has_pawns) && !touch ? next++ : illegal_king_pair;
    }
  }
  return index;
}

constexpr KingPairIndex king_pair_index_pawns = NumberKingPairs(true);
constexpr KingPairIndex king_pair_index_pawnless = NumberKingPairs(false);

// Like men come before single men, and stronger before weaker.
KindOrder OrderOfSignificance(const KindCounts& group) {
  KindOrder order;
  // Two knights come before one queen. PlaceGroup depends on this, as it multiplies by the bare
  // number of squares for each later kind.
  for (int men = kMaxMenPerSide; men > 0; --men) {
    for (const EnumerationKind kind : {kQueen, kRook, kBishop, kKnight, kPawn, kOpposingPawn}) {
      if (group[kind] == men) order.Add(kind);
    }
  }
  return order;
}

void FillBases(Enumeration& enumeration, const KindCounts& group) {
  for (int king = 0; king < kSquares; ++king) {
    for (int other_king = 0; other_king < kSquares; ++other_king) {
      const int king_pair = (*enumeration.king_pair_index)[king][other_king];
      if (king_pair == illegal_king_pair) continue;
      // Stays 1 when the group is empty, and the bases are then 0, 1, 2 and so on.
      std::uint32_t placements = 1;
      for (const EnumerationKind kind : enumeration.order) {
        placements *= kCombinations[group[kind]][std::popcount(OpenSquares(kind, king, other_king))];
      }
      // group_total must be 0 before the first pair, and ends as the number of all placements.
      enumeration.base[king_pair] = enumeration.group_total;
      enumeration.group_total += placements;
    }
  }
}

}  // namespace

constexpr std::array<std::array<SquareSet, kSquares>, kKinds> allowed_squares = FindAllowedSquares();

const Enumeration& GetEnumeration(const KindCounts& group, bool table_has_pawns) {
  // Never destroyed: a thread may still be probing while the process exits.
  static auto& known = *new std::map<std::pair<KindCounts, bool>, std::unique_ptr<Enumeration>>;
  // A new key gets a null pointer here. References handed out stay good as the map grows, because
  // it holds pointers and nothing is erased.
  std::unique_ptr<Enumeration>& enumeration = known[{group, table_has_pawns}];
  if (!enumeration) {
    enumeration = AllocCounted<Enumeration>();
    enumeration->king_pair_index = table_has_pawns ? &king_pair_index_pawns : &king_pair_index_pawnless;
    enumeration->order = OrderOfSignificance(group);
    FillBases(*enumeration, group);
  }
  return *enumeration;
}

}  // namespace pellik::tablebases
