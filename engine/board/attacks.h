// The squares that each kind of man attacks, and the lines between squares. Every answer is a few table reads.
// The sliders' tables are filled by InitMagicAttacks; the compiler makes all others.
#pragma once

#include "engine/board/bitboard.h"

namespace pellik {

constexpr Bitboard PawnAttacks(Side side, Bitboard pawns) { return ShiftSideways(ShiftAhead(side, pawns)); }

inline constexpr auto pawn_attacks =
    TabulateSidesAndSquares([](Side side, Square square) { return PawnAttacks(side, SetMask(square)); });

extern const BySquare<Bitboard> knight_attacks;
extern const BySquare<Bitboard> king_attacks;

// What a slider reaches on the empty board.
extern const BySquare<Bitboard> bishop_lines;
extern const BySquare<Bitboard> rook_lines;

// The squares strictly between two squares of one rank, file or diagonal. For any other pair it holds every square,
// so that one test against the occupied squares rejects both a blocked slide and an impossible one.
extern const BySquare<BySquare<Bitboard>> between_mask;

// Multiplying the blockers by the square's multiplier gathers them in the top bits, which index its attack sets.
struct Magic {
  Bitboard mask;  // the squares on which a man can block
  std::uint64_t multiplier;
  Bitboard* attacks;
  int shift;

  Bitboard& Entry(Bitboard occupied) const { return attacks[(occupied & mask) * multiplier >> shift]; }
};

inline BySquare<Magic> bishop_magics;
inline BySquare<Magic> rook_magics;

void InitMagicAttacks();

// A slider attacks up to and including the first occupied square of each ray.
inline Bitboard BishopAttacks(Square square, Bitboard occupied) { return bishop_magics[square].Entry(occupied); }
inline Bitboard RookAttacks(Square square, Bitboard occupied) { return rook_magics[square].Entry(occupied); }

template <Piece piece>
inline Bitboard Attacks(Square square, Bitboard occupied) {
  static_assert(piece != kPawn, "a pawn's attacks depend on its side");
  if constexpr (piece == kKnight) return knight_attacks[square];
  if constexpr (piece == kBishop) return BishopAttacks(square, occupied);
  if constexpr (piece == kRook) return RookAttacks(square, occupied);
  if constexpr (piece == kQueen) return BishopAttacks(square, occupied) | RookAttacks(square, occupied);
  return king_attacks[square];
}

}  // namespace pellik
