/*
 * Searches a node by alpha-beta, calling itself for the replies with the window negated and
 * swapped. SearchNode first tries the cheap ways to settle the value, in order: a draw, the
 * transposition table, the tablebases and a null move. Only then does SearchMoves go through the
 * moves, perhaps sharing the later ones with other threads. The state lives in the SearchTree in
 * arrays indexed by ply, and a value inside the window comes with its line in best_line[ply - 1].
 * A stopped search returns meaningless values, so each caller tests IsStopped before it uses or
 * stores one.
 */
#include "engine/search/node.h"

#include <optional>

#include "engine/moves/generate.h"
#include "engine/search/best_line.h"
#include "engine/search/endgame_probe.h"
#include "engine/search/one_move.h"
#include "engine/search/split.h"
#include "engine/search/stop_test.h"
#include "engine/search/threads.h"

namespace pellik {
namespace {

// Counts the node. Every so many nodes the main thread looks at the world outside; true when that ends the search.
bool EnterNode(SearchTree& tree, int ply) {
  ++tree.node_count;
  // Only the main thread runs the countdown and reads input; a helper may park here and then goes
  // on.
  if (tree.thread_id != 0) {
    ParkIfAsked(tree.thread_id);
    return false;
  }
  if (--shared.time_check_countdown > 0) return false;
  shared.time_check_countdown = shared.nodes_between_time_checks;
  return HeedInputAndClock(tree, tree.node_count, ply);
}

// One repetition is enough: whoever can repeat once can do so again.
template <Side us>
bool IsDraw(const SearchTree& tree, int ply) {
  const PlyState state = tree.ply_state[ply];
  if (state.IsFiftyMoveDraw()) return true;
  const std::span<const Key> keys = tree.repetitions[us].Keys();
  // The list holds keys for one side to move, so it grows by one every two plies, and nothing
  // before the last irreversible move can recur. A count of 4 looks at two keys, a count of 0 at
  // none. The minimum keeps last() within the list.
  for (const Key key : keys.last(std::min<std::size_t>(keys.size(), (state.fifty_moves + 1) / 2))) {
    if (key == tree.position.hash_key) return true;
  }
  return false;
}

// The move that completes the fifty moves may also mate, and a mate ends the game first.
template <Side us>
bool IsCheckmated(SearchTree& tree, int ply) {
  if (!tree.ply_in_check[ply]) return false;
  Move* const first = tree.list_start[ply];
  // The generator returns the end of its list, so an end equal to the start means that there is no
  // way out of check.
  return GenEvasionMoves<us>(tree.position, tree.ply_state[ply], first) == first;
}

// With no more than this, a side is in danger of zugzwang.
constexpr int kZugzwangUnits = piece_units[kQueen];

// The result serves both the table probe and the null move search, so SearchNode works it out
// before either.
template <Side us>
int NullMoveReduction(const Position& position, int depth) {
  const bool is_safe = depth > 6 * kOnePly && position.Units(us) > kZugzwangUnits;
  return is_safe ? search_options.null_depth_max : search_options.null_depth_min;
}

// The tablebases are asked only where the material has just changed, and not far from the root.
bool IsTablebaseProbeDue(const SearchTree& tree, int ply) {
  return tree.position.TotalAllPieces() <= tablebase_plan.egtb_think_limit && ply <= shared.iteration_depth &&
         !tree.ply_state[ply].MayAnyoneCastle() && (ply < 3 || !tree.move_at_ply[ply - 1].IsQuiet());
}

template <Side us>
std::optional<int> AskTablebases(SearchTree& tree, Node node) {
  ++tree.statistics.egtb_probes;
  const std::optional<int> score = ProbeEndgameTable(tree.position, tree.ply_state[node.ply], us);
  if (!score) return std::nullopt;
  ++tree.statistics.egtb_hits;

  int value = *score;
  if (IsMateScore(value)) {
    // The table counts the mate from this node, while the search counts it from the root, so the
    // distance already travelled is added.
    value += value > 0 ? kRootPly - node.ply : node.ply;
  } else if (value == 0) {
    value = std::clamp(tree.position.Material(us), -1, 1);  // of two draws, prefer the one with more material
  }
  ReportLeaf(tree, node, value, PathSource::kTablebase);
  tree.best_line[node.ply].pathl = 0;
  // The node is a copy, so this depth reaches the table entry and not the caller.
  node.depth = kTablebaseDepth;
  StoreTransposition(TableKey(tree.position, us), node, kExact, value, kNoMove);
  return value;
}

template <Side us>
bool MayTryNullMove(const SearchTree& tree, const Node& node) {
  const int units = tree.position.Units(us);
  // Passing while in check would leave the king to be taken. A side with a queen's worth or less
  // passes only at depths below seven plies, where less rests on the result.
  return !tree.ply_in_check[node.ply] && units > 0 && (units > kZugzwangUnits || node.depth < 7 * kOnePly) &&
         search_options.IsNullMoveOn();
}

// The value for `us` of passing, searched with a null window at beta.
template <Side us>
int SearchNullMove(SearchTree& tree, const Node& node, int reduction) {
  const int ply = node.ply;
  const Key key = tree.position.hash_key;
  tree.move_at_ply[ply] = kNoMove;
  tree.ply_in_check[ply + 1] = false;
  // No moves have been generated at this ply yet, so the reply can use the same list space.
  tree.list_start[ply + 1] = tree.list_start[ply];
  // A fifty-move count of zero also keeps IsDraw from finding repetitions across the pass.
  tree.ply_state[ply + 1] = {kNoEnPassant, tree.ply_state[ply].castle, 0};
  // The right to capture en passant lapses with the pass, so it must leave the key too. The saved
  // key is put back after the search.
  tree.position.hash_key ^= zobrist.ep_keys[tree.ply_state[ply].ep_square];

  const int depth = node.depth - reduction;
  // SearchNode needs at least one ply of depth; with less, only captures are searched. The last
  // argument keeps the opponent from passing straight back.
  const int value = depth >= kOnePly ? -SearchNode<Opponent(us)>(tree, -node.beta, 1 - node.beta, depth, ply + 1, false)
                                     : -SearchCaptures<Opponent(us)>(tree, -node.beta, 1 - node.beta, ply + 1);
  tree.position.hash_key = key;
  return value;
}

// Only on the line that is searched first is the window still the root's.
bool HasRootWindow(const Node& node) {
  // A root window of (-20, 30) appears as (-30, 20) at every other ply.
  return node.ply % 2 == kRootPly ? node.alpha == shared.root_alpha && node.beta == shared.root_beta
                                  : node.alpha == -shared.root_beta && node.beta == -shared.root_alpha;
}

// Internal iterative deepening: a shallower search of the same node finds the move to try first.
template <Side us>
Move FindFirstMove(SearchTree& tree, const Node& node) {
  // The caller asks for three plies or more, so at least one is left. The inner search may do the
  // same again: 7 plies, then 5, 3 and 1.
  const int depth = node.depth - 2 * kOnePly;
  // A cutoff by the table or by a null move names no move. Clearing the slot keeps an older move
  // from being taken for the answer.
  tree.move_at_ply[node.ply] = kNoMove;
  int value = SearchNode<us>(tree, node.alpha, node.beta, depth, node.ply, true);
  // A search that fails low names no best move, so it is repeated with alpha wide open.
  if (value <= node.alpha && !IsStopped(tree)) value = SearchNode<us>(tree, -kMate, node.beta, depth, node.ply, true);
  if (value >= node.beta) return tree.move_at_ply[node.ply];
  const PvRecord& line = tree.best_line[node.ply - 1];
  return line.pathl >= node.ply ? line.path[node.ply] : tree.table_move[node.ply];
}

template <Side us>
int CutOff(SearchTree& tree, const Node& node, Move move, int value) {
  // FindFirstMove reads the move from here after a cutoff, and a move found by a split has to be
  // put here as well.
  tree.move_at_ply[node.ply] = move;
  RecordKiller(tree, node.ply, move);
  StoreTransposition(TableKey(tree.position, us), node, kLowerBound, value, move);
  ++tree.statistics.fail_highs;
  return value;
}

template <Side us>
int ScoreNoLegalMove(SearchTree& tree, const Node& node) {
  const int value = tree.ply_in_check[node.ply] ? MatedAtPly(node.ply) : shared.side_draw_score[us];
  return value < node.alpha ? value : ReportLeaf(tree, node, value, PathSource::kSearch);
}

// All moves have been searched and none has cut off.
template <Side us>
int FinishNode(SearchTree& tree, const Node& node, bool has_raised_alpha) {
  // When alpha was raised, the best reply has left its line in best_line[ply], and it is passed up
  // with this node's move in front. Otherwise alpha is stored as an upper bound without a move,
  // since none was shown to be best.
  const Key key = TableKey(tree.position, us);
  if (has_raised_alpha) {
    ReportBestLine(tree, node.ply);
    RecordKiller(tree, node.ply, tree.best_line[node.ply].path[node.ply]);
    StoreTransposition(key, node, kExact, node.alpha, MoveAt(tree.best_line[node.ply], node.ply));
  } else {
    StoreTransposition(key, node, kUpperBound, node.alpha, kNoMove);
  }
  return node.alpha;
}

template <Side us>
int SearchMoves(SearchTree& tree, Node node) {
  const int entry_alpha = node.alpha;
  bool is_first = true;
  const KingLines<us> lines(tree.position, tree.ply_state[node.ply]);
  StartPicking(tree, node.ply);
  while (true) {
    const PickedMove picked = PickMove<us>(tree, node.ply);
    if (!picked.move) break;
    // A refused move leaves is_first set. If it is still set after the loop, no move was admitted
    // and the node is scored as mate or a draw.
    if (!AdmitMove<us>(tree, node.ply, lines, picked.move)) continue;

    if (DoRepliesProbe(node)) PrefetchAfter<us>(tree.position, PeekAhead(tree, node.ply));
    const int value = SearchMove<us>(tree, node, lines, picked, is_first);
    // Must come before the value is used, or a meaningless 0 could raise alpha or reach the
    // transposition table.
    if (IsStopped(tree)) return 0;
    if (value >= node.beta) {
      if (is_first) ++tree.statistics.fail_high_first;
      return CutOff<us>(tree, node, picked.move, value);
    }
    node.alpha = std::max(node.alpha, value);
    is_first = false;

    // Reached only after one move has been searched without a cutoff, so the helpers start with a
    // tried alpha. A completed split has dealt with the remaining moves, hence the break.
    if (IsWorthSplitting(node) && SplitNode(tree, node, us)) {
      if (IsStopped(tree)) return 0;
      if (tree.split.split_result >= node.beta)
        return CutOff<us>(tree, node, tree.split.best_move, tree.split.split_result);
      node.alpha = tree.split.split_result;
      break;
    }
  }
  return is_first ? ScoreNoLegalMove<us>(tree, node) : FinishNode<us>(tree, node, node.alpha != entry_alpha);
}

}  // namespace

template <Side us>
int SearchNode(SearchTree& tree, int alpha, int beta, int depth, int ply, bool do_null) {
  if (EnterNode(tree, ply)) return 0;
  // Comes before the arrays are read at this ply. Returning beta makes it a cutoff, for which no
  // line is needed.
  if (ply >= kMaxPly) return beta;
  Node node = {alpha, beta, depth, ply, false};
  // Draws come before the table probe because an entry knows the position but not the moves that
  // led to it.
  if (IsDraw<us>(tree, ply)) {
    if (tree.ply_state[ply].IsFiftyMoveDraw() && IsCheckmated<us>(tree, ply)) return ScoreNoLegalMove<us>(tree, node);
    return ReportLeaf(tree, node, shared.side_draw_score[us], PathSource::kSearch);
  }

  if (depth >= 4 * kOnePly) PrefetchAfter<us>(tree.position, kNoMove);
  const int null_reduction = NullMoveReduction<us>(tree.position, depth);
  const HashProbe probe = ProbeTransposition(TableKey(tree.position, us), node, null_reduction);
  tree.table_move[ply] = probe.move;
  if (probe.cutoff == kExact) {
    return ReportLeaf(tree, node, probe.value, probe.from_tablebase ? PathSource::kTablebase : PathSource::kHashTable);
  }
  // A bound that cuts off lies outside the window, so no line is reported.
  if (probe.cutoff != kNoBound) return probe.value;
  node.mate_threat = probe.threat;
  do_null = do_null && !probe.avoid_null;
  if (DoRepliesProbe(node)) PrefetchAfter<us>(tree.position, probe.move ? probe.move : tree.killer_moves[ply][0]);

  if (IsTablebaseProbeDue(tree, ply)) {
    if (const std::optional<int> value = AskTablebases<us>(tree, node)) return *value;
  }

  if (do_null && MayTryNullMove<us>(tree, node)) {
    const int value = SearchNullMove<us>(tree, node, null_reduction);
    if (IsStopped(tree)) return 0;
    if (value >= beta) {
      StoreTransposition(TableKey(tree.position, us), node, kLowerBound, value, kNoMove);
      return value;
    }
    // The opponent moves at ply + 1 and mates at ply + 2: if this side does nothing, it is mated
    // at once.
    if (value == MatedAtPly(ply + 2)) node.mate_threat = true;
  }

  // Without a table move the first move would be a guess, which costs most on the line that has
  // the root's window.
  if (!probe.move && do_null && depth >= 3 * kOnePly && HasRootWindow(node)) {
    tree.table_move[ply] = FindFirstMove<us>(tree, node);
    if (IsStopped(tree)) return 0;
  }
  return SearchMoves<us>(tree, node);
}

// The template's body is in this file alone, so both sides are instantiated here for callers
// elsewhere.
template int SearchNode<kWhite>(SearchTree&, int, int, int, int, bool);
template int SearchNode<kBlack>(SearchTree&, int, int, int, int, bool);

}  // namespace pellik
