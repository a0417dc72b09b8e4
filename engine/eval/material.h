// What the material alone says: who is ahead, who can still win, and how a lone king is driven to its mate.
#pragma once

#include "engine/board/position.h"

namespace pellik {

// The material with the rules for imbalances and bad trades, from white's view.
int EstimateMaterialBalance(const Position& position);

// Whether the ending leaves each side any chance of a win.
BySide<bool> JudgeWinningChances(const Position& position);

// The bonus that leads `winner` to a mate when no pawns are left.
int ScoreLoneKingMate(const Position& position, Side winner);

// Either side is down to about a queen and a rook: the kings come out.
inline bool HasFewPieces(const Position& position) {
  return position.Units(kWhite) <= 14 || position.Units(kBlack) <= 14;
}

// The side has the pieces for an attack on the king.
inline bool IsDangerous(const Position& position, Side side) {
  return (position.Count(side, kQueen) > 0 && position.Units(side) > 13) ||
         (position.Count(side, kRook) > 1 && position.Units(side) > 15);
}

}  // namespace pellik
