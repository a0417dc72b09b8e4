// A position, as the tablebases are asked about it.
#pragma once

#include <cstdint>

namespace pellik::tablebases {

inline constexpr int no_ep_square = 127;

// The men of one colour as square sets (bit n is square n, a1 = 0).
struct Men {
  std::uint64_t pawns, knights, bishops, rooks, queens;
  int king;
};

// A position without castling rights.
struct Query {
  Men white;
  Men black;
  bool white_to_move;
  int ep_square;  // the square that a pawn has just passed over, or no_ep_square
};

}  // namespace pellik::tablebases
