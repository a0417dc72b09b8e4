// Where the men stand, kept in several forms at once so that every question about them is quick to answer.
#pragma once

#include <cstdint>

#include "engine/board/attacks.h"
#include "engine/board/census.h"
#include "engine/board/keys.h"

namespace pellik {

// A cell of the board holds a white man's piece code, or minus a black man's.
using Cell = std::int8_t;
using Board = BySquare<Cell>;

constexpr Cell CellOf(Side side, Piece piece) { return static_cast<Cell>(Signed(side, piece)); }
constexpr Piece PieceOf(Cell cell) { return static_cast<Piece>(cell < 0 ? -cell : cell); }
constexpr Side SideOf(Cell cell) { return cell > 0 ? kWhite : kBlack; }

// In centipawns. These are evaluation terms: whoever changes one must recount every position in use.
inline constexpr ByPiece<int> kUsualPieceValues = {0, 100, 325, 325, 500, 970, 0};
extern ByPiece<int> piece_values;

struct Position {
  BySide<ByPiece<Bitboard>> boards;  // code 0 holds all men of the side
  Bitboard rooks_queens;
  Bitboard bishops_queens;
  Key hash_key;  // of the men, the en-passant square and the missing castling rights, but not of the side to move
  Key pawn_hash_key;
  Census census;
  int material_evaluation;  // white's less black's
  BySide<Square> king_square;
  Board board;

  Bitboard Men(Side side) const { return boards[side][kNoPiece]; }
  Bitboard Men(Side side, Piece piece) const { return boards[side][piece]; }
  Bitboard Both(Piece piece) const { return boards[kWhite][piece] | boards[kBlack][piece]; }
  Bitboard Occupied() const { return Both(kNoPiece); }
  Square King(Side side) const { return king_square[side]; }

  bool Has(Side side, Piece piece) const { return boards[side][piece] != 0; }
  bool Has(Side side, Piece piece, Square square) const { return board[square] == CellOf(side, piece); }
  bool IsOccupied(Square square) const { return board[square] != 0; }
  // Meaningful only for a square that is empty or holds a man of `side`.
  Piece PieceOn(Side side, Square square) const { return static_cast<Piece>(Signed(side, board[square])); }

  int Count(Side side, Piece piece) const { return census.Count(side, piece); }
  int Units(Side side) const { return census.Units(side); }
  int Units() const { return census.Units(kWhite) + census.Units(kBlack); }
  int TotalAllPieces() const { return census.TotalAllPieces(); }
  int Material(Side side) const { return Signed(side, material_evaluation); }

  bool operator==(const Position&) const = default;
};

enum CastlingRight : std::int8_t { kNoRights = 0, kKingSide = 1, kQueenSide = 2, kBothSides = 3 };

// The squares of one wing, as white sees them.
struct CastlingWing {
  CastlingRight right;
  Square king_to;
  Square rook_from;
  Square rook_to;
};

inline constexpr Square kKingHome = kE1;
inline constexpr std::array<CastlingWing, 2> kWings = {{{kKingSide, kG1, kH1, kF1}, {kQueenSide, kC1, kA1, kD1}}};

constexpr const CastlingWing& WingOf(Square king_to) { return kWings[FileOf(king_to) == kFileG ? 0 : 1]; }

inline Key CastleKey(Side side, CastlingRight right) { return zobrist.castle_keys[side][right == kKingSide ? 0 : 1]; }

inline constexpr Square kNoEnPassant = 0;

// What the men do not show. It is copied forward with every move, so taking a move back never has to restore it.
struct PlyState {
  std::uint8_t ep_square;      // set only when a pawn stands ready to capture there
  BySide<std::int8_t> castle;  // the rights; inside a search, minus the ply at which the side castled
  std::uint8_t fifty_moves;    // half-moves since the last capture or pawn move; stops at 255

  bool MayCastle(Side side) const { return castle[side] > 0; }
  bool MayCastle(Side side, CastlingRight right) const { return castle[side] > 0 && (castle[side] & right) != 0; }
  bool MayAnyoneCastle() const { return MayCastle(kWhite) || MayCastle(kBlack); }
  bool IsFiftyMoveDraw() const { return fifty_moves >= 100; }

  bool operator==(const PlyState&) const = default;
};

// All that a FEN tells. Outside the search, positions travel in this form, by value.
struct FullPosition {
  Position position;
  PlyState state;
  Side wtm;

  bool operator==(const FullPosition&) const = default;
};

// Derives everything else from the cells.
Position RebuildPosition(const Board& board, PlyState state);

void RecountMaterial(Position& position);

const Board& InitialBoard();
FullPosition InitialPosition();

// The men of both sides that would attack `square` if just the `occupied` squares blocked the sliders.
inline Bitboard CollectAttackers(const Position& position, Square square, Bitboard occupied) {
  return (pawn_attacks[kWhite][square] & position.Men(kBlack, kPawn)) |
         (pawn_attacks[kBlack][square] & position.Men(kWhite, kPawn)) |
         (knight_attacks[square] & position.Both(kKnight)) | (king_attacks[square] & position.Both(kKing)) |
         (BishopAttacks(square, occupied) & position.bishops_queens) |
         (RookAttacks(square, occupied) & position.rooks_queens);
}

// Whether a bishop, rook or queen among `men` attacks `square`. Most squares are not even in line with one.
inline bool IsAttackedBySlider(const Position& position, Square square, Bitboard men, Bitboard occupied) {
  const Bitboard bishops = men & position.bishops_queens & bishop_lines[square];
  if (bishops != 0 && (BishopAttacks(square, occupied) & bishops) != 0) return true;
  const Bitboard rooks = men & position.rooks_queens & rook_lines[square];
  return rooks != 0 && (RookAttacks(square, occupied) & rooks) != 0;
}

// The pawns, knights and king of `side` that attack `square`.
inline Bitboard CollectSteppers(const Position& position, Square square, Side side) {
  return (pawn_attacks[Opponent(side)][square] & position.Men(side, kPawn)) |
         (knight_attacks[square] & position.Men(side, kKnight)) | (king_attacks[square] & position.Men(side, kKing));
}

inline bool IsSquareAttacked(const Position& position, Square square, Side side, Bitboard occupied) {
  return CollectSteppers(position, square, side) != 0 ||
         IsAttackedBySlider(position, square, position.Men(side), occupied);
}

inline bool IsSquareAttacked(const Position& position, Square square, Side side) {
  return IsSquareAttacked(position, square, side, position.Occupied());
}

inline bool IsInCheck(const Position& position, Side side) {
  return IsSquareAttacked(position, position.King(side), Opponent(side));
}

inline bool IsInCheck(const FullPosition& full) { return IsInCheck(full.position, full.wtm); }

}  // namespace pellik
