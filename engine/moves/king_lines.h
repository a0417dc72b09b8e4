// The lines that lead to the two kings, worked out once for a node. They clear most of its moves at a glance of
// exposing the own king or of giving check; only the rest need a proper test.
#pragma once

#include "engine/board/move.h"
#include "engine/board/position.h"

namespace pellik {

template <Side us>
class KingLines {
 public:
  KingLines(const Position& position, PlyState state) {
    constexpr Side them = Opponent(us);
    const Square their_king = position.King(them);
    const Bitboard diagonals = BishopAttacks(their_king, position.Occupied());
    const Bitboard straights = RookAttacks(their_king, position.Occupied());

    // En passant empties a second square, and promotion and castling bring a second piece into play.
    const Bitboard en_passant_pawns = state.ep_square == kNoEnPassant ? 0 : pawn_attacks[them][state.ep_square];
    const Bitboard pawn_checks = pawn_attacks[them][their_king] | RelativeRankMask(us, kRank8);
    const Bitboard castling_squares = state.MayCastle(us) ? Relative(us, SetMask(kC1, kG1)) : 0;

    exposing_ = FindScreens(position, position.King(us), them) | position.Men(us, kKing) | en_passant_pawns;
    discovering_ = FindScreens(position, their_king, us) | en_passant_pawns;
    checking_ = {
        0, pawn_checks, knight_attacks[their_king], diagonals, straights, diagonals | straights, castling_squares};
  }

  // For a side that is not in check.
  bool MayExposeKing(Move move) const { return Contains(exposing_, move.from()); }

  bool MayGiveCheck(Move move) const {
    return ((discovering_ >> move.from() | checking_[move.piece()] >> move.to()) & 1) != 0;
  }

 private:
  // The men that stand alone between the king and a slider of `attacker`.
  static Bitboard FindScreens(const Position& position, Square king, Side attacker) {
    const Bitboard in_line =
        (bishop_lines[king] & position.bishops_queens) | (rook_lines[king] & position.rooks_queens);
    Bitboard screens = 0;
    for (const Square slider : SquaresOf(in_line & position.Men(attacker))) {
      const Bitboard between = between_mask[king][slider] & position.Occupied();
      if (!HasSeveral(between)) screens |= between;
    }
    return screens;
  }

  Bitboard exposing_;           // the squares from which a move may uncover the own king
  Bitboard discovering_;        // and the other king
  ByPiece<Bitboard> checking_;  // the squares on which each kind of man may give check
};

}  // namespace pellik
