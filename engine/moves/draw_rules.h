// The rules by which a game is drawn, for the position that a tree holds. The search has a quicker test of its own.
#pragma once

#include "engine/state/search_tree.h"

namespace pellik {

// How often the position has stood before with `wtm` to move.
inline int CountRepetitions(const SearchTree& tree, Side wtm) {
  return static_cast<int>(std::ranges::count(tree.repetitions[wtm].Keys(), tree.position.hash_key));
}

// No series of moves, however foolish, ends in a mate: bare kings, one minor piece, or bishops of one colour.
inline bool IsMateImpossible(const Position& position) {
  const Bitboard men = position.Occupied() & ~position.Both(kKing);
  if (men == position.Both(kKnight)) return !HasSeveral(men);
  return men == position.Both(kBishop) && ((men & dark_squares) == 0 || (men & ~dark_squares) == 0);
}

}  // namespace pellik
