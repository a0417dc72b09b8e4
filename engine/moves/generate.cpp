/*
 * Builds move lists with templates that settle the side, the kind of man and the sort of target at
 * compile time. The Add helpers write at a bare pointer and hand back the new end, where the next
 * one goes on. Captures and quiet moves split the pseudo-legal moves between them without overlap,
 * while evasions pass a king-safety filter before they are returned. The functions at the end
 * choose the side at run time and wrap the result in a MoveList.
 */
#include "engine/moves/generate.h"

#include "engine/moves/legality.h"

namespace pellik {
namespace {

// Whether a target square may hold a man to be captured.
enum class Targets { kEmpty, kAny };

// What a pawn may become on the last rank.
enum class Promotions { kQueen, kLesser, kAll };

// The targets must hold no men of `us`. With kEmpty the look-up of the captured man is skipped;
// kAny also takes empty squares, as when an evasion blocks a check.
template <Side us, Piece piece, Targets kind>
Move* AddMovesFrom(const Position& position, Square from, Bitboard targets, Move* list) {
  for (const Square to : MostAdvancedFirst<us>(targets)) {
    *list++ = Move::Of(from, to, piece, kind == Targets::kEmpty ? kNoPiece : position.PieceOn(Opponent(us), to));
  }
  return list;
}

template <Side us, Piece piece, Targets kind>
Move* AddMovesOfKind(const Position& position, Bitboard targets, Move* list) {
  for (const Square from : MostAdvancedFirst<us>(position.Men(us, piece))) {
    list = AddMovesFrom<us, piece, kind>(position, from, Attacks<piece>(from, position.Occupied()) & targets, list);
  }
  return list;
}

template <Side us, Targets kind>
Move* AddPieceMoves(const Position& position, Bitboard targets, Move* list) {
  list = AddMovesOfKind<us, kKnight, kind>(position, targets, list);
  list = AddMovesOfKind<us, kBishop, kind>(position, targets, list);
  list = AddMovesOfKind<us, kRook, kind>(position, targets, list);
  return AddMovesOfKind<us, kQueen, kind>(position, targets, list);
}

template <Side us, Targets kind>
Move* AddKingMoves(const Position& position, Bitboard targets, Move* list) {
  return AddMovesFrom<us, kKing, kind>(position, position.King(us), king_attacks[position.King(us)] & targets, list);
}

// Short of the last rank one move is added whatever `promotions` says. On it kQueen adds one,
// kLesser three and kAll four: e7-e8 under kAll gives queen, rook, bishop and knight, in that
// order.
template <Side us, Promotions promotions>
Move* AddPawnMove(Square from, Square to, Piece captured, Move* list) {
  if (RelativeRank(us, to) != kRank8) {
    *list++ = Move::Of(from, to, kPawn, captured);
    return list;
  }
  if (promotions != Promotions::kLesser) *list++ = Move::Of(from, to, kPawn, captured, kQueen);
  if (promotions != Promotions::kQueen) {
    for (const Piece promote : {kRook, kBishop, kKnight}) *list++ = Move::Of(from, to, kPawn, captured, promote);
  }
  return list;
}

template <Side us>
Bitboard PawnSteps(const Position& position, Bitboard pawns) {
  return ShiftAhead(us, pawns) & ~position.Occupied();
}

// Double steps, then single steps.
template <Side us, Promotions promotions>
Move* AddPawnPushes(const Position& position, Bitboard targets, Move* list) {
  // The targets are applied only after both sets are complete: to block a check on e4, a pawn on
  // e2 must still pass e3, though e3 is no target.
  const Bitboard steps = PawnSteps<us>(position, position.Men(us, kPawn));
  // A pawn step that ends on the third rank began on the second, so both squares are proved empty:
  // e2 gives e3, and e3 gives e4 if that is free too.
  const Bitboard double_steps = PawnSteps<us>(position, steps & RelativeRankMask(us, kRank3));
  for (const Square to : MostAdvancedFirst<us>(double_steps & targets)) {
    *list++ = Move::Of(to - 2 * Forward(us), to, kPawn);
  }
  for (const Square to : MostAdvancedFirst<us>(steps & targets)) {
    list = AddPawnMove<us, promotions>(Behind(us, to), to, kNoPiece, list);
  }
  return list;
}

// Towards the a-file, then towards the h-file. An empty target is the en-passant square.
template <Side us, Promotions promotions>
Move* AddPawnCaptures(const Position& position, Bitboard targets, Move* list) {
  // `files_back` leads from the square behind the target to the pawn. For White's e4xd5, d4 lies
  // behind d5, and +1 gives e4.
  const auto add = [&](Bitboard reached, int files_back) {
    for (const Square to : MostAdvancedFirst<us>(reached & targets)) {
      // Any empty target is taken for en passant, so callers must pass no other empty square.
      const Piece captured = position.IsOccupied(to) ? position.PieceOn(Opponent(us), to) : kPawn;
      list = AddPawnMove<us, promotions>(Behind(us, to) + files_back, to, captured, list);
    }
  };
  const Bitboard ahead = ShiftAhead(us, position.Men(us, kPawn));
  add(ShiftTowardsFileA(ahead), +1);
  add(ShiftTowardsFileH(ahead), -1);
  return list;
}

Bitboard EnPassantTarget(PlyState state) { return state.ep_square == kNoEnPassant ? 0 : SetMask(state.ep_square); }

// std::remove_if keeps the order of the moves that stay, which the search depends on. What lies
// past the returned end is left over and must not be read.
Move* RemoveIllegalMoves(const Position& position, Side us, Move* first, Move* last) {
  return std::remove_if(first, last, [&](Move move) { return !LeavesKingSafe(position, us, move); });
}

template <Side us>
Move* GenAllMoves(const FullPosition& full, Move* list) {
  return GenQuietMoves<us>(full.position, full.state, GenCaptureMoves<us>(full.position, full.state, list));
}

template <Side us>
Move* GenMovesOfKind(const FullPosition& full, Piece piece, Bitboard targets, Move* list) {
  const Position& position = full.position;
  targets &= ~position.Men(us);
  switch (piece) {
    case kKnight: return AddMovesOfKind<us, kKnight, Targets::kAny>(position, targets, list);
    case kBishop: return AddMovesOfKind<us, kBishop, Targets::kAny>(position, targets, list);
    case kRook: return AddMovesOfKind<us, kRook, Targets::kAny>(position, targets, list);
    case kQueen: return AddMovesOfKind<us, kQueen, Targets::kAny>(position, targets, list);
    case kKing:
      for (const CastlingWing& wing : kWings) {
        const Move castling = Move::Of(position.King(us), Relative(us, wing.king_to), kKing);
        if (Contains(targets, castling.to()) && CanCastle(position, full.state, us, wing)) *list++ = castling;
      }
      return AddKingMoves<us, Targets::kAny>(position, targets, list);
    case kPawn:
      list = AddPawnPushes<us, Promotions::kAll>(position, targets, list);
      // The pushes needed the empty targets, but the captures must lose them. The en-passant
      // square stays only if the caller asked for it.
      targets &= position.Men(Opponent(us)) | EnPassantTarget(full.state);
      return AddPawnCaptures<us, Promotions::kAll>(position, targets, list);
    default: return list;
  }
}

}  // namespace

template <Side us>
Move* GenCaptureMoves(const Position& position, PlyState state, Move* list) {
  const Bitboard enemies = position.Men(Opponent(us));
  list = AddPieceMoves<us, Targets::kAny>(position, enemies, list);
  list = AddKingMoves<us, Targets::kAny>(position, enemies, list);
  // These alone are taken from the a-file on for both sides.
  for (const Square to : SquaresOf(PawnSteps<us>(position, position.Men(us, kPawn) & RelativeRankMask(us, kRank7)))) {
    *list++ = Move::Of(Behind(us, to), to, kPawn, kNoPiece, kQueen);
  }
  return AddPawnCaptures<us, Promotions::kQueen>(position, enemies | EnPassantTarget(state), list);
}

template <Side us>
Move* GenQuietMoves(const Position& position, PlyState state, Move* list) {
  for (const CastlingWing& wing : kWings) {
    if (CanCastle(position, state, us, wing)) *list++ = Move::Of(position.King(us), Relative(us, wing.king_to), kKing);
  }
  const Bitboard empty = ~position.Occupied();
  list = AddPieceMoves<us, Targets::kEmpty>(position, empty, list);
  list = AddKingMoves<us, Targets::kEmpty>(position, empty, list);
  list = AddPawnPushes<us, Promotions::kLesser>(position, empty, list);
  // The mask confines this to promotions by capture; without it the ordinary pawn captures would
  // come a second time, after those of GenCaptureMoves.
  const Bitboard last_rank_enemies = position.Men(Opponent(us)) & RelativeRankMask(us, kRank8);
  return AddPawnCaptures<us, Promotions::kLesser>(position, last_rank_enemies, list);
}

// The side must be in check, or FindLowestBit would be given an empty set. Castling is left out,
// since it is not allowed out of check.
template <Side us>
Move* GenEvasionMoves(const Position& position, PlyState state, Move* list) {
  Move* const first = list;
  const Square king = position.King(us);
  list = AddKingMoves<us, Targets::kAny>(position, ~position.Men(us), list);

  const Bitboard checkers = CollectAttackers(position, king, position.Occupied()) & position.Men(Opponent(us));
  // Against two checkers at once no block or capture helps, so the king has to move.
  if (!HasSeveral(checkers)) {
    const bool is_knight = (checkers & position.Men(Opponent(us), kKnight)) != 0;
    // With a rook on e8 and the king on e1, e2 to e7 serve for blocking and e8 for capturing. A
    // knight's check cannot be blocked.
    const Bitboard between = is_knight ? 0 : between_mask[FindLowestBit(checkers)][king];
    list = AddPieceMoves<us, Targets::kAny>(position, checkers | between, list);
    list = AddPawnPushes<us, Promotions::kAll>(position, between, list);
    // The en-passant square is offered whether or not the capture ends the check; the filter below
    // drops it if not.
    list = AddPawnCaptures<us, Promotions::kAll>(position, checkers | EnPassantTarget(state), list);
  }
  return RemoveIllegalMoves(position, us, first, list);
}

// The bodies stand in this file, so both sides must be instantiated here for other files to link
// to them.
template Move* GenCaptureMoves<kWhite>(const Position&, PlyState, Move*);
template Move* GenCaptureMoves<kBlack>(const Position&, PlyState, Move*);
template Move* GenQuietMoves<kWhite>(const Position&, PlyState, Move*);
template Move* GenQuietMoves<kBlack>(const Position&, PlyState, Move*);
template Move* GenEvasionMoves<kWhite>(const Position&, PlyState, Move*);
template Move* GenEvasionMoves<kBlack>(const Position&, PlyState, Move*);

MoveList GenPseudoLegalMoves(const FullPosition& full) {
  MoveList list;
  Move* const first = list.moves.data();
  list.count = (full.wtm == kWhite ? GenAllMoves<kWhite>(full, first) : GenAllMoves<kBlack>(full, first)) - first;
  return list;
}

MoveList GenPseudoLegalMoves(const FullPosition& full, Piece piece, Bitboard targets) {
  MoveList list;
  Move* const first = list.moves.data();
  const auto generate = full.wtm == kWhite ? GenMovesOfKind<kWhite> : GenMovesOfKind<kBlack>;
  list.count = generate(full, piece, targets, first) - first;
  return list;
}

MoveList GenLegalMoves(const FullPosition& full) {
  MoveList list = GenPseudoLegalMoves(full);
  Move* const first = list.moves.data();
  list.count = RemoveIllegalMoves(full.position, full.wtm, first, first + list.count) - first;
  return list;
}

// A word that makes no sense is simply not found in the list, so LeavesKingSafe is asked only
// about pseudo-legal moves, as it requires.
bool IsLegalMove(const FullPosition& full, Move move) {
  const MoveList list = GenPseudoLegalMoves(full);
  return std::ranges::find(list, move) != list.end() && LeavesKingSafe(full.position, full.wtm, move);
}

// Without a check, having no legal move is stalemate. Testing the check first also spares the
// generation when there is none.
bool IsCheckmate(const FullPosition& full) { return IsInCheck(full) && GenLegalMoves(full).count == 0; }

}  // namespace pellik
