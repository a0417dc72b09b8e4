/*
 * Builds a Position from its cells and supplies the starting position. RebuildPosition begins with
 * zeros, enters each man into the bitboards and keys, and only then derives the slider boards and
 * the material, which need the finished bitboards. RecountMaterial clears its totals first, so it
 * can also be called alone after piece_values has changed.
 */
#include "engine/board/position.h"

namespace pellik {
namespace {

// To be called once for each man: a second XOR with the same key would take the man out of the
// hash again.
void EnterMan(Position& position, Side side, Piece piece, Square square) {
  position.boards[side][piece] |= SetMask(square);
  position.boards[side][kNoPiece] |= SetMask(square);
  position.hash_key ^= zobrist.piece_keys[side][piece][square];
  if (piece == kPawn) position.pawn_hash_key ^= zobrist.piece_keys[side][piece][square];
  if (piece == kKing) position.king_square[side] = square;
}

// With all four rights and no en-passant square the result is 0. A castle entry below zero, from a
// side that has castled, counts as both rights missing.
Key KeyOfState(PlyState state) {
  Key key = zobrist.ep_keys[state.ep_square];
  for (const Side side : kSides) {
    for (const CastlingWing& wing : kWings) {
      if (!state.MayCastle(side, wing.right)) key ^= CastleKey(side, wing.right);
    }
  }
  return key;
}

}  // namespace

constinit ByPiece<int> piece_values = kUsualPieceValues;

Position RebuildPosition(const Board& board, PlyState state) {
  Position position{};
  position.board = board;
  position.hash_key = KeyOfState(state);
  for (Square square = 0; square < kSquares; ++square) {
    // SideOf answers kBlack for an empty cell, so empty cells must be left out here.
    if (board[square] != 0) EnterMan(position, SideOf(board[square]), PieceOf(board[square]), square);
  }
  position.bishops_queens = position.Both(kBishop) | position.Both(kQueen);
  position.rooks_queens = position.Both(kRook) | position.Both(kQueen);
  RecountMaterial(position);
  return position;
}

void RecountMaterial(Position& position) {
  position.material_evaluation = 0;
  position.census = {};
  for (const Side side : kSides) {
    for (const Piece piece : kPieces) {
      const int count = CountBits(position.Men(side, piece));
      position.census.Add(side, piece, count);
      position.material_evaluation += Signed(side, count * piece_values[piece]);
    }
  }
}

const Board& InitialBoard() {
  // One rule serves both sides through the relative rank: e8 is e1 to black, so it takes
  // kBackRank[4] and becomes -6, a black king.
  static constexpr Board kInitialBoard = TabulateSquares([](Square square) {
    constexpr std::array kBackRank = {kRook, kKnight, kBishop, kQueen, kKing, kBishop, kKnight, kRook};
    const Side side = RankOf(square) <= kRank4 ? kWhite : kBlack;
    const int rank = RelativeRank(side, square);
    return CellOf(side, rank == kRank1 ? kBackRank[FileOf(square)] : rank == kRank2 ? kPawn : kNoPiece);
  });
  return kInitialBoard;
}

FullPosition InitialPosition() {
  constexpr PlyState kState = {kNoEnPassant, {kBothSides, kBothSides}, 0};
  return {RebuildPosition(InitialBoard(), kState), kState, kWhite};
}

}  // namespace pellik
