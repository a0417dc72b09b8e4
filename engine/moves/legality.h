// Whether a move may be made, judged without making it.
#pragma once

#include "engine/board/move.h"
#include "engine/board/position.h"

namespace pellik {

inline bool CanCastle(const Position& position, PlyState state, Side us, const CastlingWing& wing) {
  const Square king = Relative(us, kKingHome);
  const auto is_safe = [&](Square square) { return !IsSquareAttacked(position, square, Opponent(us)); };
  return state.MayCastle(us, wing.right) &&
         (between_mask[king][Relative(us, wing.rook_from)] & position.Occupied()) == 0 && is_safe(king) &&
         is_safe(Relative(us, wing.rook_to)) && is_safe(Relative(us, wing.king_to));
}

// Whether a move that was generated in some other position fits this one, the safety of the own king aside.
template <Side us>
inline bool IsPseudoLegal(const Position& position, PlyState state, Move move) {
  const Square from = move.from();
  const Square to = move.to();
  const Piece piece = move.piece();
  if (piece == kNoPiece || !position.Has(us, piece, from)) return false;

  if (piece == kPawn) {
    if (Signed(us, to - from) < 0) return false;  // the move was remembered for a pawn of the other side
    if (move.captured() == kPawn && to == state.ep_square) return true;
    if (to - from == 2 * Forward(us) && position.IsOccupied(Ahead(us, from))) return false;
  } else if (piece == kKing) {
    if (move.IsCastling()) return from == Relative(us, kKingHome) && CanCastle(position, state, us, WingOf(to));
  } else if (piece != kKnight && (between_mask[from][to] & position.Occupied()) != 0) {
    return false;
  }
  return position.Has(Opponent(us), move.captured(), to) && move.captured() != kKing;
}

// Whether the mover's king is safe after a pseudo-legal move.
inline bool LeavesKingSafe(const Position& position, Side us, Move move) {
  const Side them = Opponent(us);
  const Bitboard vacated = position.Occupied() ^ SetMask(move.from());
  if (move.piece() == kKing) return !IsSquareAttacked(position, move.to(), them, vacated);

  const bool is_en_passant = move.captured() == kPawn && !position.IsOccupied(move.to());
  const Bitboard victim = SetMask(is_en_passant ? Behind(us, move.to()) : move.to());
  const Bitboard enemies = position.Men(them) & ~victim;
  const Square king = position.King(us);
  return (CollectSteppers(position, king, them) & enemies) == 0 &&
         !IsAttackedBySlider(position, king, enemies, (vacated & ~victim) | SetMask(move.to()));
}

}  // namespace pellik
