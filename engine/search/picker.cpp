/*
 * Works as a state machine that can be resumed: a call enters the switch at the phase kept in
 * tree.next_status, falls through the phases that have nothing to give, and returns one move. The
 * phases of a single move step on before they return it, so that the next call goes on behind
 * them. A ply's list ends where the next ply's begins, so the end that a generator returns is
 * stored in list_start[ply + 1].
 */
#include "engine/search/picker.h"

#include <utility>

#include "engine/moves/exchange.h"
#include "engine/moves/generate.h"
#include "engine/moves/legality.h"

namespace pellik {
namespace {

constexpr int kAlreadyTried = -999'999;

// Sorts the ply's list and strikes the table move from it. Answers how many of the others lose nothing.
template <Side us>
int SortByExchange(SearchTree& tree, int ply) {
  // Writes into the list that the loop reads. Each move read inserts one entry, so the writing
  // never passes the move just copied. The struck move keeps its slot as kNoMove, so the size that
  // ExtendOrReduce checks for an only reply still counts it.
  SortedMoves sorted(tree.list_start[ply]);
  int good_moves = 0;
  for (const Move move : tree.MoveList(ply)) {
    if (move == tree.table_move[ply]) {
      sorted.Insert(kNoMove, kAlreadyTried);
      continue;
    }
    // A positive SafeGain spares the exchange evaluation. Scores of 3, 0 and -2 answer 2, and
    // those two moves stand in front.
    const int score = SafeGain(move) > 0 ? SafeGain(move) : EvaluateExchange<us>(tree.position, move);
    if (score >= 0) ++good_moves;
    sorted.Insert(move, score);
  }
  return good_moves;
}

template <Side us>
bool Fits(const SearchTree& tree, int ply, Move move) {
  // Killers come from other nodes, so they are tested against this position.
  return IsPseudoLegal<us>(tree.position, tree.ply_state[ply], move);
}

template <Side us>
bool IsKillerDue(const SearchTree& tree, int ply, Move killer) {
  return killer != tree.table_move[ply] && Fits<us>(tree, ply, killer);
}

// A move that is handed out is struck from the list.
Move TakeAtCursor(NextStatus& status) { return std::exchange(*status.cursor++, kNoMove); }

}  // namespace

template <Side us>
PickedMove PickNextMove(SearchTree& tree, int ply) {
  NextStatus& status = tree.next_status[ply];
  Move*& list_end = tree.list_start[ply + 1];
  const Move table_move = tree.table_move[ply];
  const auto [first_killer, second_killer] = tree.killer_moves[ply];

  switch (status.phase) {
    case Phase::kTableMove:
      status.phase = Phase::kGenerateCaptures;
      if (Fits<us>(tree, ply, table_move)) return {table_move, Phase::kTableMove};
      [[fallthrough]];

    case Phase::kGenerateCaptures:
      list_end = GenCaptureMoves<us>(tree.position, tree.ply_state[ply], tree.list_start[ply]);
      status = {Phase::kGoodCaptures, SortByExchange<us>(tree, ply), tree.list_start[ply]};
      [[fallthrough]];

    case Phase::kGoodCaptures:
      // With two good captures, `remaining` goes 2, 1, 0 over two calls; the third falls through
      // with the cursor on the first losing capture.
      if (status.remaining-- > 0) return {TakeAtCursor(status), Phase::kGoodCaptures};
      [[fallthrough]];

    case Phase::kFirstKiller:
      status.phase = Phase::kSecondKiller;
      if (IsKillerDue<us>(tree, ply, first_killer)) return {first_killer, Phase::kFirstKiller};
      [[fallthrough]];

    case Phase::kSecondKiller:
      status.phase = Phase::kGenerateQuietMoves;
      if (IsKillerDue<us>(tree, ply, second_killer)) return {second_killer, Phase::kSecondKiller};
      [[fallthrough]];

    case Phase::kGenerateQuietMoves:
      // Appends behind the captures, so that one run of the cursor covers the losing captures and
      // the quiet moves.
      list_end = GenQuietMoves<us>(tree.position, tree.ply_state[ply], list_end);
      status.phase = Phase::kRemainingMoves;
      [[fallthrough]];

    default:  // the losing captures, then the quiet moves
      while (status.cursor != list_end) {
        const Move move = TakeAtCursor(status);
        if (move && move != table_move && move != first_killer && move != second_killer) {
          return {move, Phase::kRemainingMoves};
        }
      }
      return {};
  }
}

template <Side us>
PickedMove PickNextEvasion(SearchTree& tree, int ply) {
  NextStatus& status = tree.next_status[ply];
  Move*& list_end = tree.list_start[ply + 1];

  switch (status.phase) {
    case Phase::kTableMove:
      list_end = GenEvasionMoves<us>(tree.position, tree.ply_state[ply], tree.list_start[ply]);
      status.phase = Phase::kSortEvasions;
      // Membership in the evasions is the table move's test for legality, hence the generation
      // before it.
      if (std::find(tree.list_start[ply], list_end, tree.table_move[ply]) != list_end) {
        return {tree.table_move[ply], Phase::kTableMove};
      }
      [[fallthrough]];

    case Phase::kSortEvasions:
      SortByExchange<us>(tree, ply);
      status = {Phase::kRemainingMoves, 0, tree.list_start[ply]};
      [[fallthrough]];

    default:  // the table move has been sorted to the end and struck out
      return status.cursor != list_end ? PickedMove{*status.cursor++, Phase::kRemainingMoves} : PickedMove{};
  }
}

template PickedMove PickNextMove<kWhite>(SearchTree&, int);
template PickedMove PickNextMove<kBlack>(SearchTree&, int);
template PickedMove PickNextEvasion<kWhite>(SearchTree&, int);
template PickedMove PickNextEvasion<kBlack>(SearchTree&, int);

}  // namespace pellik
