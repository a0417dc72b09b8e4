// Move generation. Each generator appends to `list` and answers its new end.
//
// The order of the moves shapes the search: knights, bishops, rooks, queens, king, pawns, and within each kind the
// most advanced men and targets first.
#pragma once

#include "engine/board/move.h"
#include "engine/board/position.h"

namespace pellik {

// Captures and promotions to a queen; pseudo-legal.
template <Side us>
Move* GenCaptureMoves(const Position& position, PlyState state, Move* list);

// All other moves, the under-promotions among them; pseudo-legal, but castling only when it is legal.
template <Side us>
Move* GenQuietMoves(const Position& position, PlyState state, Move* list);

// The legal moves of a side that is in check.
template <Side us>
Move* GenEvasionMoves(const Position& position, PlyState state, Move* list);

// For callers outside the search.
struct MoveList {
  std::array<Move, kMaxMoves> moves;
  std::size_t count;

  const Move* begin() const { return moves.data(); }
  const Move* end() const { return moves.data() + count; }
};

// The captures, then the quiet moves.
MoveList GenPseudoLegalMoves(const FullPosition& full);
MoveList GenLegalMoves(const FullPosition& full);
// Only those of one kind of man onto the targets, in no particular order: all that a written move can mean.
MoveList GenPseudoLegalMoves(const FullPosition& full, Piece piece, Bitboard targets);

// Safe for any word at all.
bool IsLegalMove(const FullPosition& full, Move move);

bool IsCheckmate(const FullPosition& full);

}  // namespace pellik
