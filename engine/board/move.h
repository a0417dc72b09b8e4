// A move in one word. Castling is a king move of two files; en passant is a pawn's capture onto an empty square.
#pragma once

#include <cstdint>

#include "engine/board/square.h"

namespace pellik {

struct Move {
  std::uint32_t word;  // from in bits 0-5, to in 6-11, then three bits each for piece, captured and promote

  static constexpr Move Of(Square from, Square to, Piece piece, Piece captured = kNoPiece, Piece promote = kNoPiece) {
    return {static_cast<std::uint32_t>(from | to << 6 | piece << 12 | captured << 15 | promote << 18)};
  }

  constexpr Square from() const { return static_cast<Square>(word & 63); }
  constexpr Square to() const { return static_cast<Square>(word >> 6 & 63); }
  constexpr Piece piece() const { return static_cast<Piece>(word >> 12 & 7); }
  constexpr Piece captured() const { return static_cast<Piece>(word >> 15 & 7); }
  constexpr Piece promote() const { return static_cast<Piece>(word >> 18 & 7); }

  // Neither a capture nor a promotion.
  constexpr bool IsQuiet() const { return word >> 15 == 0; }
  constexpr bool IsCastling() const { return piece() == kKing && Distance(from(), to()) == 2; }

  constexpr explicit operator bool() const { return word != 0; }
  constexpr bool operator==(const Move&) const = default;
};

inline constexpr int kMoveBits = 21;

// Also stands for the null move.
inline constexpr Move kNoMove = {0};

// No position that may be set up has more: ten queens, five rooks and a king, each on an open board.
inline constexpr int kMaxMoves = 10 * 27 + 5 * 14 + 10;

}  // namespace pellik
