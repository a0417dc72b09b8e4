// How many men of each kind there are, in one word: a capture changes every count with a single subtraction, and the
// word itself names the material.
#pragma once

#include <cstdint>

#include "engine/board/square.h"

namespace pellik {

// The coarse measure by which the phase of the game is judged. Pawns and kings do not count.
inline constexpr ByPiece<int> piece_units = {0, 0, 3, 3, 5, 9, 0};

namespace census_layout {

// A byte for the units of each side and one for all men, then four bits for each side's pawns to queens.
constexpr int UnitsShift(Side side) { return 8 * side; }
inline constexpr int kTotalShift = 16;
constexpr int CountShift(Side side, Piece piece) { return 24 + 20 * side + 4 * (piece - kPawn); }

inline constexpr auto one_man = [] {
  BySide<ByPiece<std::uint64_t>> words{};
  for (const Side side : kSides) {
    for (const Piece piece : kPieces) {
      words[side][piece] = piece_units[piece] << UnitsShift(side) | 1 << kTotalShift;
      if (piece != kKing) words[side][piece] |= std::uint64_t{1} << CountShift(side, piece);
    }
  }
  return words;
}();

}  // namespace census_layout

struct Census {
  std::uint64_t word;

  // Not of kings.
  int Count(Side side, Piece piece) const {
    return static_cast<int>(word >> census_layout::CountShift(side, piece) & 15);
  }
  int Count(Piece piece) const { return Count(kWhite, piece) + Count(kBlack, piece); }
  int Units(Side side) const { return static_cast<std::uint8_t>(word >> census_layout::UnitsShift(side)); }
  int TotalAllPieces() const { return static_cast<std::uint8_t>(word >> census_layout::kTotalShift); }

  void Add(Side side, Piece piece, int count) { word += count * census_layout::one_man[side][piece]; }

  bool operator==(const Census&) const = default;
};

}  // namespace pellik
