// The static exchange evaluation: what a capture wins when both sides go on capturing on its square.
#pragma once

#include "engine/board/move.h"
#include "engine/board/position.h"

namespace pellik {

// Round numbers for the ordering of moves; the evaluation has values of its own.
inline constexpr ByPiece<int> exchange_values = {0, 100, 300, 300, 500, 900, 9900};

// What the move wins even if its man is lost for nothing.
constexpr int SafeGain(Move move) { return exchange_values[move.captured()] - exchange_values[move.piece()]; }

// The gain of `us` when each side recaptures with its cheapest man for as long as that pays. Pins and promotions are
// not seen, and en passant counts as a move to an empty square.
template <Side us>
int EvaluateExchange(const Position& position, Move move);

}  // namespace pellik
