#include "engine/search/quiescence.h"

#include "engine/eval/evaluate.h"
#include "engine/eval/pawn_hash.h"
#include "engine/moves/exchange.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/search/best_line.h"
#include "engine/search/picker.h"

namespace pellik {
namespace {

// Taking the last piece can turn the position into a won pawn ending, whatever it costs.
template <Side us>
bool TakesLastPiece(const Position& position, Move move) {
  return move.captured() != kPawn && position.Units(Opponent(us)) == piece_units[move.captured()];
}

// Leaves in the ply's list the captures worth trying, best first. False when one of them takes the king.
template <Side us>
bool ListGoodCaptures(SearchTree& tree, int ply) {
  const Position& position = tree.position;
  Move* const first = tree.list_start[ply];
  SortedMoves sorted(first);
  for (const Move move : std::span(first, GenCaptureMoves<us>(position, tree.ply_state[ply], first))) {
    if (move.captured() == kKing) return false;
    if (SafeGain(move) > 0 || TakesLastPiece<us>(position, move)) {
      sorted.Insert(move, exchange_values[move.captured()]);
    } else if (!LosesToGuard(position, us, move)) {
      if (const int gain = EvaluateExchange<us>(position, move); gain >= 0) sorted.Insert(move, gain);
    }
  }
  tree.list_start[ply + 1] = sorted.end();
  return true;
}

// The part of the node that follows when standing pat has not cut off.
template <Side us>
int TryCaptures(SearchTree& tree, int alpha, int beta, int ply, int stand_pat) {
  const int entry_alpha = alpha;
  if (stand_pat > alpha) {
    alpha = stand_pat;
    EndLine(tree.best_line[ply], ply - 1, PathSource::kSearch);
  }

  // No capture is tested for legality: an illegal one is refuted here, a ply later.
  if (!ListGoodCaptures<us>(tree, ply)) return beta;
  const std::span<const Move> captures = tree.MoveList(ply);
  for (const Move move : captures) {
    tree.move_at_ply[ply] = move;
    PlayMove<us>(tree, ply, move);
    PrefetchPawnEntry(tree.position);
    const int value = -SearchCaptures<Opponent(us)>(tree, -beta, -alpha, ply + 1);
    TakeBackMove<us>(tree, ply, move);
    if (value >= beta) return value;
    alpha = std::max(alpha, value);
  }

  if (alpha != entry_alpha) ReportBestLine(tree, ply);
  return captures.empty() ? stand_pat : alpha;
}

}  // namespace

template <Side us>
int SearchCaptures(SearchTree& tree, int alpha, int beta, int ply) {
  if (ply >= kMaxPly) return beta;
  ++tree.node_count;
  if (tree.thread_id == 0) --shared.time_check_countdown;

  const int stand_pat = EvaluatePosition(tree, ply, us, alpha, beta);
  return stand_pat >= beta ? stand_pat : TryCaptures<us>(tree, alpha, beta, ply, stand_pat);
}

template int SearchCaptures<kWhite>(SearchTree&, int, int, int);
template int SearchCaptures<kBlack>(SearchTree&, int, int, int);

}  // namespace pellik
