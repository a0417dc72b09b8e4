// Making moves and taking them back. A move is trusted: it must have been generated in the position, or have passed
// IsPseudoLegal there.
#pragma once

#include <limits>

#include "engine/state/search_tree.h"

namespace pellik {
namespace making {

inline constexpr Bitboard kAll = ~Bitboard{0};
// Full or empty masks by piece let ToggleBits update the slider sets, which both sides share,
// without a branch.
inline constexpr ByPiece<Bitboard> kSlidesDiagonally = {0, 0, 0, kAll, 0, kAll, 0};
inline constexpr ByPiece<Bitboard> kSlidesStraight = {0, 0, 0, 0, kAll, kAll, 0};

// A move that touches none of these changes no castling right.
inline constexpr Bitboard kCastlingSquares = SetMask(kA1, kE1, kH1, kA8, kE8, kH8);

// An exclusive or sets, clears or, given two squares, moves a man with the same call. It does not
// check what stood there, so the caller must know. The kNoPiece board holds all men of the side.
inline void ToggleBits(Position& position, Side side, Piece piece, Bitboard squares) {
  position.boards[side][piece] ^= squares;
  position.boards[side][kNoPiece] ^= squares;
  position.bishops_queens ^= squares & kSlidesDiagonally[piece];
  position.rooks_queens ^= squares & kSlidesStraight[piece];
}

inline void ToggleKey(Position& position, Side side, Piece piece, Square square) {
  const Key key = zobrist.piece_keys[side][piece][square];
  position.hash_key ^= key;
  if (piece == kPawn) position.pawn_hash_key ^= key;
}

inline void CountMan(Position& position, Side side, Piece piece, int change) {
  position.census.Add(side, piece, change);
  position.material_evaluation += Signed(side, change * piece_values[piece]);
}

// These three leave the keys alone, since taking a move back restores them whole.
inline void PutMan(Position& position, Side side, Piece piece, Square square) {
  ToggleBits(position, side, piece, SetMask(square));
  position.board[square] = CellOf(side, piece);
  CountMan(position, side, piece, +1);
}

inline void LiftMan(Position& position, Side side, Piece piece, Square square) {
  ToggleBits(position, side, piece, SetMask(square));
  position.board[square] = 0;
  CountMan(position, side, piece, -1);
}

inline void ShiftMan(Position& position, Side side, Piece piece, Square from, Square to) {
  ToggleBits(position, side, piece, SetMask(from, to));
  position.board[from] = 0;
  position.board[to] = CellOf(side, piece);
}

// `before` must be the state ahead of the move, as the move itself resets ep_square. For White's
// e5xd6 en passant the victim stands on d5.
inline Square VictimSquare(Side us, Move move, PlyState before) {
  const bool is_en_passant = move.to() == before.ep_square && move.piece() == kPawn && move.captured() == kPawn;
  return is_en_passant ? Behind(us, move.to()) : move.to();
}

// A right is lost when its king or its rook moves, or the rook is taken.
inline void DropCastlingRights(Position& position, PlyState& state, Bitboard touched) {
  // `touched` holds both ends of the move and both sides are tested: a rook going from h1 to h8
  // can end the king-side right of each. A right must be held before the exclusive or, which would
  // bring a lost one back.
  for (const Side side : kSides) {
    for (const CastlingWing& wing : kWings) {
      if (state.MayCastle(side, wing.right) && (touched & Relative(side, SetMask(kKingHome, wing.rook_from))) != 0) {
        state.castle[side] ^= wing.right;
        position.hash_key ^= CastleKey(side, wing.right);
      }
    }
  }
}

template <Side us>
inline void FinishPawnMove(Position& position, PlyState& state, Move move) {
  const Square to = move.to();
  state.fifty_moves = 0;
  // ApplyMove has already put the step into hash_key, so only the pawn key follows here. In a
  // promotion, ToggleKey then takes the pawn off `to` again in both keys.
  position.pawn_hash_key ^= zobrist.piece_keys[us][kPawn][move.from()] ^ zobrist.piece_keys[us][kPawn][to];
  if (move.promote() != kNoPiece) {
    LiftMan(position, us, kPawn, to);
    ToggleKey(position, us, kPawn, to);
    PutMan(position, us, move.promote(), to);
    ToggleKey(position, us, move.promote(), to);
  } else if (to - move.from() == 2 * Forward(us) && (neighbour_mask[to] & position.Men(Opponent(us), kPawn)) != 0) {
    // The square counts only when an enemy pawn stands beside the one that moved. Otherwise e2-e4
    // would give another key than the same position reached by way of e3, and a repetition would
    // be missed.
    state.ep_square = Behind(us, to);
    position.hash_key ^= zobrist.ep_keys[state.ep_square];
  }
}

template <Side us>
inline void FinishKingMove(Position& position, PlyState& state, Move move, int ply) {
  position.king_square[us] = move.to();
  if (!move.IsCastling()) return;
  const CastlingWing& wing = WingOf(move.to());
  ShiftMan(position, us, kRook, Relative(us, wing.rook_from), Relative(us, wing.rook_to));
  ToggleKey(position, us, kRook, Relative(us, wing.rook_from));
  ToggleKey(position, us, kRook, Relative(us, wing.rook_to));
  // DropCastlingRights must have run by now, since it takes the keys of the rights out while they
  // are still held. Castling at ply 3 leaves -3 here.
  state.castle[us] = static_cast<std::int8_t>(-ply);
}

// Changes the position, and `state` from the one before the move to the one after it.
template <Side us>
inline void ApplyMove(Position& position, PlyState& state, Move move, int ply) {
  const Square from = move.from();
  const Square to = move.to();
  const Piece piece = move.piece();

  if (const Piece captured = move.captured(); captured != kNoPiece) {
    // The victim goes before the mover arrives, since both may be sliders in one shared set and
    // LiftMan empties the cell. Its square must be found while ep_square still has its old value.
    const Square victim = VictimSquare(us, move, state);
    LiftMan(position, Opponent(us), captured, victim);
    ToggleKey(position, Opponent(us), captured, victim);
    state.fifty_moves = 0;
  } else if (state.fifty_moves < std::numeric_limits<std::uint8_t>::max()) {
    // The count stops at 255, as wrapping to 0 would look like a fresh start.
    ++state.fifty_moves;
  }

  ShiftMan(position, us, piece, from, to);
  // The old en-passant key is taken out untested, which relies on ep_keys being zero for
  // kNoEnPassant, as setting that value adds no key.
  position.hash_key ^=
      zobrist.piece_keys[us][piece][from] ^ zobrist.piece_keys[us][piece][to] ^ zobrist.ep_keys[state.ep_square];
  state.ep_square = kNoEnPassant;

  if ((SetMask(from, to) & kCastlingSquares) != 0 && state.MayAnyoneCastle()) {
    DropCastlingRights(position, state, SetMask(from, to));
  }
  if (piece == kPawn) FinishPawnMove<us>(position, state, move);
  if (piece == kKing) FinishKingMove<us>(position, state, move, ply);
}

}  // namespace making

// Makes the move at `ply` and writes the state of the next ply.
template <Side us>
inline void PlayMove(SearchTree& tree, int ply, Move move) {
  // ApplyMove changes nothing in the key for the side to move, hence a separate list for each
  // side.
  tree.repetitions[us].Push(tree.position.hash_key);
  tree.saved_hash_key[ply] = tree.position.hash_key;
  tree.saved_pawn_hash_key[ply] = tree.position.pawn_hash_key;
  // The old state stays at `ply`, so taking back has no rights, counter or en-passant square to
  // restore.
  tree.ply_state[ply + 1] = tree.ply_state[ply];
  making::ApplyMove<us>(tree.position, tree.ply_state[ply + 1], move, ply);
}

// Calls must mirror PlayMove, last move first, with the same `ply` and `move`.
template <Side us>
inline void TakeBackMove(SearchTree& tree, int ply, Move move) {
  Position& position = tree.position;
  tree.repetitions[us].Pop();
  position.hash_key = tree.saved_hash_key[ply];
  position.pawn_hash_key = tree.saved_pawn_hash_key[ply];

  // The promoted man turns back into a pawn first, because move.piece() is the pawn that ShiftMan
  // then carries home.
  if (move.promote() != kNoPiece) {
    making::LiftMan(position, us, move.promote(), move.to());
    making::PutMan(position, us, kPawn, move.to());
  }
  making::ShiftMan(position, us, move.piece(), move.to(), move.from());
  if (move.piece() == kKing) position.king_square[us] = move.from();
  if (move.IsCastling()) {
    const CastlingWing& wing = WingOf(move.to());
    making::ShiftMan(position, us, kRook, Relative(us, wing.rook_to), Relative(us, wing.rook_from));
  }
  // The victim returns last, when `to` is empty again.
  if (move.captured() != kNoPiece) {
    making::PutMan(position, Opponent(us), move.captured(), making::VictimSquare(us, move, tree.ply_state[ply]));
  }
}

void PlayMove(SearchTree& tree, int ply, Move move, Side wtm);
void TakeBackMove(SearchTree& tree, int ply, Move move, Side wtm);

// The position after the move, with the other side to move.
FullPosition After(FullPosition full, Move move);
// The same in place, for a game followed over millions of moves.
void Advance(FullPosition& full, Move move);

}  // namespace pellik
