// What a position from outside must be like before the move generator may see it.
#pragma once

#include <string>

#include "engine/board/position.h"

namespace pellik {

// A line for each rule that the position breaks; empty when it may be played.
std::string CheckSetupLegality(const FullPosition& full);

// The castling rights for which the king and the rook stand at home.
std::int8_t PossibleRights(const Board& board, Side side);

// Whether the opponent's pawn can just have passed over `square`, with a pawn of `wtm` standing ready to take it.
bool IsEnPassantPossible(const Board& board, Side wtm, Square square);

// The position of these men, with no more of `state` than agrees with them.
FullPosition Reconcile(const Board& board, PlyState state, Side wtm);

// Left and right exchanged.
FullPosition Flop(const FullPosition& full);
// Top and bottom exchanged, and the colours too.
FullPosition Flip(const FullPosition& full);

}  // namespace pellik
