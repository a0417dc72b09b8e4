// From a position to the number of its entry in a table. One scheme serves every material:
//
//   1. The board is folded by its symmetries, which brings the mover's king to the files a to d, or, without pawns,
//      into the triangle a1-d1-d4.
//   2. The kings and the mover's men give the leading digit (enumeration.h).
//   3. The other side's men follow, a digit for each kind, over the squares that are still free.
//   4. Positions that allow an en-passant capture are numbered apart, after all the others.
//
// The indexes address files made elsewhere, so no detail of the scheme is ours to change.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "tablebases/index/enumeration.h"
#include "tablebases/index/query.h"

namespace pellik::tablebases {

// The table's white is the side that its name gives first, whichever colour has those men on the board.
enum TableSide : std::uint8_t { kTableWhite, kTableBlack };

// By TableSide.
using MaterialCounts = std::array<KindCounts, 2>;

// A run of indexes. Each is a mixed-radix number, and a weight is what one step of a digit adds to it.
struct IndexRegion {
  const Enumeration* group;
  std::uint64_t group_weight;
  std::array<std::uint64_t, kKinds> weight;  // of the other side's men; 0 for a kind that gives no digit

  std::uint64_t Size() const { return group->group_total * group_weight; }
};

// The scheme, fitted to one material and one side to move.
struct IndexFunction {
  TableSide side;
  bool has_pawns;
  bool enumerates_opposing_pawns;
  bool flips_group;         // the leading digit is taken with the board upside down
  KindOrder placing_order;  // in which the other side's pieces take their squares
  IndexRegion normal;
  std::optional<IndexRegion> en_passant;  // when both sides have pawns
};

// Not to be called by two threads at once.
IndexFunction MakeIndexFunction(const MaterialCounts& material, TableSide side);

inline constexpr std::uint64_t kNoIndex = std::numeric_limits<std::uint64_t>::max();

// The side to move must have the men of the function's side, and its opponent the others. An en-passant square counts
// only when a pawn can capture there. An illegal position may give any index, kNoIndex among them.
std::uint64_t ComputeIndex(const IndexFunction& function, const Query& query);

}  // namespace pellik::tablebases
