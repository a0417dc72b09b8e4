// Sets of squares, one bit for each (a1 is bit 0, h8 bit 63), and the regions of the board that have names.
#pragma once

#include <bit>
#include <cstdint>
#include <iterator>

#include "engine/board/square.h"

namespace pellik {

using Bitboard = std::uint64_t;

constexpr Bitboard SetMask(Square square) { return Bitboard{1} << square; }
constexpr bool Contains(Bitboard set, Square square) { return (set >> square & 1) != 0; }

template <typename... More>
constexpr Bitboard SetMask(Square square, More... more) {
  return SetMask(square) | SetMask(more...);
}

constexpr int CountBits(Bitboard set) { return std::popcount(set); }
constexpr bool HasSeveral(Bitboard set) { return (set & (set - 1)) != 0; }

// Both answer 64 for the empty set.
constexpr Square FindLowestBit(Bitboard set) { return std::countr_zero(set); }
constexpr Square FindHighestBit(Bitboard set) { return set == 0 ? kSquares : kH8 ^ std::countl_zero(set); }

constexpr Square MostAdvanced(Side side, Bitboard set) {
  return side == kWhite ? FindHighestBit(set) : FindLowestBit(set);
}

// The squares of a set for a range-based loop, from the far end of the board as `side` sees it.
template <Side side>
class MostAdvancedFirst {
 public:
  constexpr explicit MostAdvancedFirst(Bitboard set) : rest_(set) {}
  constexpr MostAdvancedFirst begin() const { return *this; }
  constexpr std::default_sentinel_t end() const { return {}; }
  constexpr bool operator==(std::default_sentinel_t /*end*/) const { return rest_ == 0; }
  constexpr Square operator*() const { return MostAdvanced(side, rest_); }
  constexpr void operator++() { rest_ = side == kWhite ? rest_ ^ SetMask(**this) : rest_ & (rest_ - 1); }

 private:
  Bitboard rest_;
};

// From a1 upward.
using SquaresOf = MostAdvancedFirst<kBlack>;

constexpr Bitboard FileMask(int file) { return Bitboard{0x0101010101010101} << file; }
constexpr Bitboard RankMask(int rank) { return Bitboard{0xFF} << 8 * rank; }
constexpr Bitboard RelativeRankMask(Side side, int rank) { return RankMask(side == kWhite ? rank : kRank8 - rank); }

inline constexpr Bitboard files_a_to_c = 0x0707070707070707;
inline constexpr Bitboard files_a_to_d = 0x0F0F0F0F0F0F0F0F;
inline constexpr Bitboard files_e_to_h = 0xF0F0F0F0F0F0F0F0;
inline constexpr Bitboard files_f_to_h = 0xE0E0E0E0E0E0E0E0;
inline constexpr Bitboard not_file_a = ~FileMask(kFileA);
inline constexpr Bitboard not_file_h = ~FileMask(kFileH);
inline constexpr Bitboard files_b_to_g = not_file_a & not_file_h;
inline constexpr Bitboard back_ranks = RankMask(kRank1) | RankMask(kRank8);
inline constexpr Bitboard not_edge_mask = files_b_to_g & ~back_ranks;
inline constexpr Bitboard dark_squares = 0xAA55AA55AA55AA55;

// Every square moved by one step; what leaves the board is lost.
constexpr Bitboard ShiftAhead(Side side, Bitboard set) { return side == kWhite ? set << 8 : set >> 8; }
constexpr Bitboard ShiftTowardsFileA(Bitboard set) { return (set & not_file_a) >> 1; }
constexpr Bitboard ShiftTowardsFileH(Bitboard set) { return (set & not_file_h) << 1; }
constexpr Bitboard ShiftSideways(Bitboard set) { return ShiftTowardsFileA(set) | ShiftTowardsFileH(set); }

constexpr Bitboard Relative(Side side, Bitboard set) { return side == kWhite ? set : __builtin_bswap64(set); }

// The squares of the same file from the one ahead to the end of the board.
inline constexpr auto forward_mask = TabulateSidesAndSquares([](Side side, Square square) {
  Bitboard ray = 0;
  for (Bitboard step = SetMask(square); step != 0; ray |= step) step = ShiftAhead(side, step);
  return ray;
});

inline constexpr auto neighbour_mask = TabulateSquares([](Square square) { return ShiftSideways(SetMask(square)); });

inline constexpr auto adjacent_files_mask =
    TabulateSquares([](Square square) { return ShiftSideways(FileMask(FileOf(square))); });

// A pawn is passed when no enemy pawn stands here.
inline constexpr auto passed_mask = TabulateSidesAndSquares(
    [](Side side, Square square) { return forward_mask[side][square] | ShiftSideways(forward_mask[side][square]); });

// A pawn of that side on one of these squares attacks the square, or can advance to attack it.
inline constexpr auto pawn_approach_mask = TabulateSidesAndSquares(
    [](Side side, Square square) { return ShiftSideways(forward_mask[Opponent(side)][square]); });

}  // namespace pellik
