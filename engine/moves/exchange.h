// The static exchange evaluation: what a capture wins when both sides go on capturing on its square.
#pragma once

#include "engine/board/move.h"
#include "engine/board/position.h"

namespace pellik {

// Round numbers for the ordering of moves; the evaluation has values of its own.
inline constexpr ByPiece<int> exchange_values = {0, 100, 300, 300, 500, 900, 9900};

// What the move wins even if its man is lost for nothing.
constexpr int SafeGain(Move move) { return exchange_values[move.captured()] - exchange_values[move.piece()]; }

// A quick test for the commonest bad capture: a lesser man guards the square, and winning it would not make up the
// loss.
inline bool LosesToGuard(const Position& position, Side us, Move move) {
  const auto loses_to = [&](Piece guard, Bitboard posts) {
    return (posts & position.Men(Opponent(us), guard)) != 0 && SafeGain(move) + exchange_values[guard] < 0;
  };
  return loses_to(kPawn, pawn_attacks[us][move.to()]) || loses_to(kKnight, knight_attacks[move.to()]);
}

// The gain of `us` when each side recaptures with its cheapest man for as long as that pays. Pins and promotions are
// not seen, and en passant counts as a move to an empty square.
template <Side us>
int EvaluateExchange(const Position& position, Move move);

}  // namespace pellik
