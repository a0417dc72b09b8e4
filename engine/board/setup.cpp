/*
 * Tests whether a position may be played, and trims or mirrors positions so that their state
 * agrees with the men. Flop and Flip both end in Reconcile: they may hand it rights or an
 * en-passant square that do not fit the new board, and it removes these before the position and
 * its hash key are rebuilt.
 */
#include "engine/board/setup.h"

#include "platform/format.h"

namespace pellik {
namespace {

std::string CheckMen(const Position& position, Side side) {
  constexpr ByPiece<const char*> kNames = {"pieces", "pawns", "knights", "bishops", "rooks", "queens", "kings"};
  const auto too_many = [&](Piece piece) {
    return Format("illegal position, too many %s %s\n", ColourName(side), kNames[piece]);
  };

  // The census has room only for the numbers that are legal.
  const auto count = [&](Piece piece) { return CountBits(position.Men(side, piece)); };

  std::string faults;
  const int pawns = count(kPawn);
  if (pawns > 8) faults += too_many(kPawn);
  for (const Piece piece : {kKnight, kBishop, kRook, kQueen}) {
    // A third knight must be a promoted pawn: seven pawns and three knights make 10 and pass,
    // eight pawns and three knights make 11 and do not.
    if (pawns + count(piece) > 10) faults += too_many(piece);
  }
  const int kings = count(kKing);
  if (kings == 0) faults += Format("illegal position, no %s king\n", ColourName(side));
  if (kings > 1) faults += too_many(kKing);
  // Kings are left out of the sum, so sixteen men without a king are too many as well.
  if (count(kNoPiece) - kings > 15) faults += too_many(kNoPiece);
  if ((position.Men(side, kPawn) & back_ranks) != 0) {
    faults += Format("illegal position, %s pawns on first/eighth rank(s)\n", ColourName(side));
  }
  return faults;
}

}  // namespace

std::string CheckSetupLegality(const FullPosition& full) {
  std::string faults = CheckMen(full.position, kWhite) + CheckMen(full.position, kBlack);
  // The check test looks from the king's square, so it waits until the counts have shown one king
  // on each side.
  if (faults.empty() && IsInCheck(full.position, Opponent(full.wtm))) return "ERROR side not on move is in check!\n";
  return faults;
}

std::int8_t PossibleRights(const Board& board, Side side) {
  if (board[Relative(side, kKingHome)] != CellOf(side, kKing)) return kNoRights;
  std::int8_t rights = kNoRights;
  for (const CastlingWing& wing : kWings) {
    if (board[Relative(side, wing.rook_from)] == CellOf(side, kRook)) rights |= wing.right;
  }
  return rights;
}

bool IsEnPassantPossible(const Board& board, Side wtm, Square square) {
  // kNoEnPassant, being a1, fails here for either side. The test also keeps the squares behind and
  // ahead on the board.
  if (RelativeRank(wtm, square) != kRank6) return false;
  const Square victim = Behind(wtm, square);
  if (board[victim] != CellOf(Opponent(wtm), kPawn) || board[square] != 0 || board[Ahead(wtm, square)] != 0)
    return false;
  for (const Square beside : SquaresOf(neighbour_mask[victim])) {
    if (board[beside] == CellOf(wtm, kPawn)) return true;
  }
  return false;
}

FullPosition Reconcile(const Board& board, PlyState state, Side wtm) {
  // The rights must be in their plain form, 0 to 3; a negated ply from a search would not survive
  // the mask as "none".
  for (const Side side : kSides) state.castle[side] &= PossibleRights(board, side);
  if (!IsEnPassantPossible(board, wtm, state.ep_square)) state.ep_square = kNoEnPassant;
  return {RebuildPosition(board, state), state, wtm};
}

// A king from e1 lands on d1, so Reconcile takes its rights away. A missing en-passant square
// turns from 0 into 7, still on the first rank, and is set back to 0.
FullPosition Flop(const FullPosition& full) {
  const Board board = TabulateSquares([&](Square square) { return full.position.board[MirrorFile(square)]; });
  PlyState state = full.state;
  state.ep_square = MirrorFile(state.ep_square);
  return Reconcile(board, state, full.wtm);
}

FullPosition Flip(const FullPosition& full) {
  const Board board =
      TabulateSquares([&](Square square) { return static_cast<Cell>(-full.position.board[MirrorRank(square)]); });
  PlyState state = full.state;
  state.ep_square = MirrorRank(state.ep_square);
  // Rights belong to the men, which have changed colour, so they change sides too.
  std::swap(state.castle[kWhite], state.castle[kBlack]);
  return Reconcile(board, state, Opponent(full.wtm));
}

}  // namespace pellik
