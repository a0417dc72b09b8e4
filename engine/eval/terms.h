// The weights of the evaluation, in centipawns, and the numbered table through which commands reach them.
// Boards and "by rank" rows are written for white; black reads them from its own end of the board.
#pragma once

#include <span>

#include "engine/board/square.h"

namespace pellik {

template <std::size_t size>
using Values = std::array<int, size>;
using ByRank = Values<8>;
using ByFile = Values<8>;
using ByDistance = Values<8>;

// A board written as a diagram is read: rank 8 first.
constexpr BySquare<int> FromDiagram(const BySquare<int>& diagram) {
  return TabulateSquares([&](Square square) { return diagram[MirrorRank(square)]; });
}

inline constexpr int kSafetyLevels = 16;

// clang-format off
struct EvalTerms {
  int bad_trade = 90;
  int wtm_bonus = 5;

  int center_pawn_blocked = 2;  // kept for the personality files that set it; no rule reads it
  int pawn_duo = 2;
  Values<9> weak_pawns = {0, 10, 20, 30, 40, 50, 60, 70, 80};
  Values<5> pawn_islands = {0, 0, 0, 15, 30};
  int pawn_can_promote = 525;
  ByDistance won_pawn_ending = {100, 100, 80, 60, 40, 20, 10, 0};
  int split_passed_pawns = 50;
  int outside_passed_pawn = 100;
  BySquare<int> pawn_square = FromDiagram({
        0,   0,   0,   0,   0,   0,   0,   0,
       70,  70,  70,  70,  70,  70,  70,  70,
       10,  10,  10,  30,  30,  10,  10,  10,
        6,   6,   6,  16,  16,   6,   6,   6,
        3,   3,   3,  13,  13,   3,   3,   3,
        1,   1,   1,  10,  10,   1,   1,   1,
        0,   0,   0, -12, -12,   0,   0,   0,
        0,   0,   0,   0,   0,   0,   0,   0});
  ByRank connected_passed_pawn = {0, 0, 20, 40, 80, 140, 200, 0};
  int hidden_passed_pawn = 40;
  ByRank passed_pawn = {0, 12, 20, 48, 72, 120, 150, 0};
  ByRank blockaded_passed_pawn = {0, 6, 10, 24, 36, 60, 75, 0};
  Values<9> doubled_pawn = {0, 0, 5, 8, 11, 11, 11, 11, 11};
  ByRank supported_passed_pawn = {0, 0, 0, 20, 40, 60, 100, 0};

  ByDistance knight_tropism = {0, 3, 3, 2, 1, 0, 0, 0};
  BySquare<int> knight_square = FromDiagram({  // the same way up for both sides
      -60, -29, -29, -29, -29, -29, -29, -60,
      -30, -24, -10, -10, -10, -10, -24, -30,
      -30,  -6,  -6,  -6,  -6,  -6,  -6, -30,
      -30,  -6,  -2,   0,   0,  -2,  -6, -30,
      -30,  -6,  -2,   0,   0,  -2,  -6, -30,
      -30,  -6,  -6,  -6,  -6,  -6,  -6, -30,
      -30, -24, -10, -10, -10, -10, -24, -30,
      -60, -29, -29, -29, -29, -29, -29, -60});
  BySquare<int> outpost = FromDiagram({
        0,   0,   0,   0,   0,   0,   0,   0,
        0,   0,   0,   0,   0,   0,   0,   0,
        0,   0,  10,  24,  24,  10,   0,   0,
        0,   5,  10,  24,  24,  10,   5,   0,
        0,   5,  10,  20,  20,  10,   5,   0,
        0,   0,   0,   0,   0,   0,   0,   0,
        0,   0,   0,   0,   0,   0,   0,   0,
        0,   0,   0,   0,   0,   0,   0,   0});

  int bishop_over_knight = 36;
  int bishop_trapped = 174;
  ByDistance bishop_tropism = {0, 2, 2, 1, 0, 0, 0, 0};
  Values<4> bishop_mobility = {1, 2, 3, 5};  // by ring, from the edge inwards

  int rook_on_seventh = 24;
  int rooks_connected_on_seventh = 10;
  int rook_trapped = 40;
  int rook_behind_passed_pawn = 24;
  int rook_half_open_file = 10;
  Values<9 * 8> rook_open_file = {  // by the number of open files, then by file
        0,   0,   0,   0,   0,   0,   0,   0,
       20,  27,  35,  40,  40,  35,  27,  20,
       13,  18,  23,  26,  26,  23,  18,  13,
       10,  13,  17,  20,  20,  17,  13,  10,
       10,  13,  17,  20,  20,  17,  13,  10,
       10,  13,  17,  20,  20,  17,  13,  10,
       10,  13,  17,  20,  20,  17,  13,  10,
       10,  13,  17,  20,  20,  17,  13,  10,
       10,  13,  17,  20,  20,  17,  13,  10};
  int rook_reaches_open_file = 16;
  ByDistance rook_tropism = {0, 4, 3, 2, 1, 1, 1, 1};
  Values<4> rook_mobility = {1, 2, 3, 4};  // by file, from the edge inwards

  int queen_and_rook_on_seventh = 50;
  int queen_offside = 30;
  ByDistance queen_tropism = {0, 6, 5, 4, 3, 2, 2, 2};
  BySquare<int> queen_square = FromDiagram({  // the same way up for both sides
      -20, -20,   0,   0,   0,   0, -20, -20,
      -20,   0,   8,   8,   8,   8,   0, -20,
        0,   8,   8,  12,  12,   8,   8,   0,
        0,   8,  12,  16,  16,  12,   8,   0,
        0,   8,  12,  16,  16,  12,   8,   0,
        0,   8,   8,  12,  12,   8,   8,   0,
      -20,   0,   8,   8,   8,   8,   0, -20,
      -20, -20,   0,   0,   0,   0, -20, -20});

  int king_king_tropism = 10;
  int trojan_threat = 600;
  BySquare<int> king_square = FromDiagram({
      -40, -40, -40, -40, -40, -40, -40, -40,
      -40, -10, -10, -10, -10, -10, -10, -40,
      -40, -10,  60,  60,  60,  60, -10, -40,
      -40, -10,  60,  60,  60,  60, -10, -40,
      -40, -10,  40,  40,  40,  40, -10, -40,
      -40, -10,  20,  20,  20,  20, -10, -40,
      -40, -10, -10, -10, -10, -10, -10, -40,
      -40, -40, -40, -40, -40, -40, -40, -40});
  BySquare<int> king_square_king_side_pawns = FromDiagram({
      -60, -40, -20, -20, -20, -20, -20, -20,
      -60, -40, -20,  20,  40,  40,  40,  40,
      -60, -40, -20,  20,  60,  60,  60,  40,
      -60, -40, -20,  20,  60,  60,  60,  40,
      -60, -40, -20,  20,  40,  40,  40,  40,
      -60, -40, -20,  20,  20,  20,  20,  20,
      -60, -40, -20,   0,   0,   0,   0,   0,
      -60, -40, -20, -20, -20, -20, -20, -20});
  BySquare<int> king_square_queen_side_pawns =
      TabulateSquares([this](Square square) { return king_square_king_side_pawns[MirrorFile(square)]; });
  ByFile open_shelter_file = {6, 5, 4, 4, 4, 4, 5, 6};
  ByFile half_open_shelter_file = {4, 4, 3, 3, 3, 3, 4, 4};
  Values<kSafetyLevels> safety_by_shelter = {0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98, 105};
  Values<kSafetyLevels> safety_by_tropism = {0, 1, 2, 3, 4, 5, 11, 20, 32, 47, 65, 86, 110, 137, 167, 200};

  int thematic_development = 12;
  int blocked_centre = 12;
  int lost_castling = 20;
  int not_castled = 20;
};
// clang-format on

inline constinit EvalTerms terms;

// The penalty for a king, by the weakness of its shelter and the enemy's tropism. Made by DeriveEvalTables.
inline std::array<Values<kSafetyLevels>, kSafetyLevels> king_safety_table;

// To be called at start-up and after every change of a term.
void DeriveEvalTables();

// One row of the term table. The piece values are in it too; they live beside the position, which counts with them.
struct EvalTerm {
  enum class Shape { kHeader, kOneValue, kRow, kBoard };

  int row;
  const char* name;
  Shape shape;
  std::span<int> values;  // of a board, from a1 on
};

// In the order of the rows.
std::span<const EvalTerm> EvalTermTable();

}  // namespace pellik
