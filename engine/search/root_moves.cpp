/*
 * Builds the list of root moves, hands them out one at a time to the searching threads and keeps
 * the best in front. BuildRootMoveList fills shared.root_moves before the search; from then on
 * each picked move is marked kSearched and comes back through RecordRootResult, or through
 * ReturnRootMove when its search was cut short. These steps run under root_lock, since the threads
 * share the list and root_value. ReorderRootMoves follows an iteration, sorts by the node counts
 * gathered and drops the marks, so that the next one can pick the moves again.
 */
#include "engine/search/root_moves.h"

#include <mutex>

#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/moves/notation.h"
#include "engine/search/best_line.h"
#include "engine/search/clock.h"
#include "engine/search/endgame_probe.h"
#include "engine/search/quiescence.h"
#include "engine/search/report.h"
#include "engine/search/stop_test.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

struct ScoredMove {
  Move move;
  int score;
};

bool IsTablebaseWin(std::optional<int> score) { return score && *score > kMateThreshold; }

// Drops the moves that give away the draw of a swindle, or the shortest win. Should the tables contradict themselves
// and leave none, all stay.
std::vector<Move> ScreenByTablebases(const FullPosition& root, std::optional<int> root_score) {
  // The reply is scored for the opponent. A swindle keeps only moves that hold the exact draw. In
  // a win with root score S, a reply of -S - 1 or lower stays and one of -S or higher goes. A move
  // whose position the tables do not cover is not dropped.
  const auto spoils_result = [&](Move move) {
    const FullPosition after = After(root, move);
    const std::optional<int> reply = ProbeIfCovered(after);
    if (!reply) return false;
    return tablebase_plan.swindle_active ? *reply != shared.side_draw_score[after.wtm] : *reply > -*root_score - 1;
  };
  const MoveList legal = GenLegalMoves(root);
  std::vector<Move> moves(legal.begin(), legal.end());
  if (tablebase_plan.swindle_active || IsTablebaseWin(root_score)) std::erase_if(moves, spoils_result);
  if (moves.empty()) moves.assign(legal.begin(), legal.end());
  return moves;
}

bool DoTablebasesShowWinningMove(const FullPosition& root, const std::vector<Move>& moves) {
  return std::ranges::any_of(moves, [&](Move move) {
    const std::optional<int> reply = ProbeIfCovered(After(root, move));
    return reply && *reply != shared.side_draw_score[Opponent(root.wtm)];
  });
}

int ScoreByCaptures(SearchTree& tree, Side wtm, Move move) {
  constexpr int kUnderPromotionPenalty = 50;
  tree.move_at_ply[kRootPly] = move;
  // The replies may overwrite the root's part of the move buffer, because the caller keeps its
  // moves in a vector.
  tree.list_start[kRootPly + 1] = tree.list_start[kRootPly];
  PlayMove(tree, kRootPly, move, wtm);
  const int score = wtm == kWhite ? -SearchCaptures<kBlack>(tree, -kMate, kMate, kRootPly + 1)
                                  : -SearchCaptures<kWhite>(tree, -kMate, kMate, kRootPly + 1);
  TakeBackMove(tree, kRootPly, move, wtm);
  return move.promote() == kNoPiece || move.promote() == kQueen ? score : score - kUnderPromotionPenalty;
}

// Far better than any other, and either a recapture or no more than gets the material back.
bool IsEasyMove(const std::vector<ScoredMove>& list) {
  // An only move passes this test. A first score of 350 passes against a second of 149, but not
  // against 150. When the last variation's move stands first despite its score, the second is
  // still the best of the rest.
  if (list.empty() || (list.size() > 1 && list[0].score <= list[1].score + 200)) return false;
  const Move last = think_memory.last_opponent_move;
  const bool recaptures = list[0].move.to() == last.to() && list[0].move.captured() == last.piece();
  return recaptures || list[0].score < 100;
}

void PrintScoredMoves(const FullPosition& root, const std::vector<ScoredMove>& list) {
  PrintAndLog(kPly1Class, "%zu moves at root\n        move   score\n", list.size());
  for (const auto [move, score] : list) PrintAndLog(kPly1Class, "%12s%8d\n", FormatSan(root, move).c_str(), score);
}

auto FindRootMove(Move move) { return std::ranges::find(shared.root_moves, move, &RootMoveEntry::move); }

// Then the pass ends at once, to be repeated with a wider window.
bool HasFirstMoveFailedLow() {
  const RootMoveEntry& first = shared.root_moves.front();
  // kSearched is set when a move is handed out, so a count of one means that no second move has
  // been started.
  return first.Is(kSearched) && !first.Is(kFailedHigh) && shared.root_value == shared.root_alpha &&
         CountRootMoves(kSearched) == 1;
}

void ShowProgress(const SearchTree& block, std::uint64_t nodes) {
  shared.last_time_read = ReadCentiseconds();
  const int elapsed = ElapsedAt(shared.last_time_read);
  shared.nps = nodes * kSecond / std::max(elapsed, 1);
  PrintRootStatus(block, elapsed);
}

void RecordRootBestMove(SearchTree& block, Move move, int value, int beta) {
  shared.noise_passed = shared.noise_passed || IsAboveNoise(block.node_count);
  shared.last_change_depth = shared.iteration_depth;
  shared.last_time_read = ReadCentiseconds();
  PromoteRootMove(move);

  PvRecord& line = block.best_line[kRootPly];
  if (line.FirstMove() != move) {  // a fail high brings no line with it
    line.path[kRootPly] = move;
    EndLine(line, kRootPly, PathSource::kSearch);
  }
  if (value < beta) PrintVariation(block, ReportType::kNewBestMove, value, line);
  // The block may be a helper's, while Deepen reads the variation from the root tree.
  RootTree().best_line[0] = line;
}

void MarkByEffort() {
  constexpr int kMostCandidates = 16;
  const std::uint64_t best_nodes = shared.root_moves.front().nodes;
  for (int index = 0; RootMoveEntry & entry : shared.root_moves) {
    entry.status &= kLateMove;
    // At 1,000 nodes or fewer for the first move, no new marks are given. With 9,000 nodes and 40
    // moves, a move among the first 16 needs more than 3,000 to be a strong candidate, and those
    // from index 11 on are marked late.
    if (best_nodes > 1000) {
      if (index < kMostCandidates && entry.nodes > best_nodes / 3) entry.status |= kStrongCandidate;
      if (index > RootMoveCount() / 4) entry.status |= kLateMove;
    }
    ++index;
  }
}

}  // namespace

void BuildRootMoveList(Side wtm) {
  SearchTree& tree = RootTree();
  const FullPosition root = tree.At(kRootPly, wtm);
  const std::optional<int> root_score = ProbeIfCovered(root);
  // Must be set before the screening, which reads it. An uncovered root has no score and so equals
  // no draw score.
  tablebase_plan.swindle_active =
      search_options.swindle && root_score == shared.side_draw_score[wtm] && root.position.Material(wtm) > 0;
  const std::vector<Move> moves = ScreenByTablebases(root, root_score);
  // Set when the root is a tablebase win that no listed move shows; DoTablebasesSettleRoot then
  // lets the search go on.
  tablebase_plan.egtb_root_stop_off = IsTablebaseWin(root_score) && !DoTablebasesShowWinningMove(root, moves);

  std::vector<ScoredMove> list;
  list.reserve(moves.size());
  for (const Move move : moves) list.push_back({move, ScoreByCaptures(tree, wtm, move)});
  // The last variation's move comes first whatever its score, then the others from the highest
  // score down; equal scores keep the generator's order.
  std::ranges::stable_sort(list, std::greater{}, [](ScoredMove entry) {
    return std::pair(entry.move == think_memory.last_pv.path[kRootPly], entry.score);
  });
  shared.easy_move = IsEasyMove(list);
  if (IsDisplayed(kPly1Class)) PrintScoredMoves(root, list);

  shared.root_moves.clear();
  for (const ScoredMove& entry : list)
    shared.root_moves.push_back({entry.move, shared.root_moves.empty() ? 0U : kLateMove});
}

bool PromoteRootMove(Move move) {
  const auto entry = FindRootMove(move);
  if (entry == shared.root_moves.end()) return false;
  if (entry != shared.root_moves.begin()) shared.easy_move = false;
  // Rotation keeps the order of the rest: promoting C in A B C D gives C A B D.
  std::rotate(shared.root_moves.begin(), entry, entry + 1);
  return true;
}

int CountRootMoves(RootMoveStatus status) {
  return static_cast<int>(
      std::ranges::count_if(shared.root_moves, [=](const RootMoveEntry& entry) { return entry.Is(status); }));
}

PickedMove PickNextRootMove(SearchTree& block, std::uint64_t nodes) {
  const std::scoped_lock hold(shared.root_lock);
  if (IsSearchTimeUp(block, nodes, true)) shared.time_stop = true;
  if (shared.time_stop || HasFirstMoveFailedLow()) return {};

  for (RootMoveEntry& entry : shared.root_moves) {
    if (entry.Is(kSearched)) continue;
    entry.status |= kSearched;
    if (search_options.search_move && entry.move != search_options.search_move) continue;

    block.move_at_ply[kRootPly] = entry.move;
    block.root_move_index = static_cast<int>(&entry - shared.root_moves.data());
    if (IsAboveNoise(nodes) && IsDisplayed(kMovesClass)) ShowProgress(block, nodes);
    return {entry.move, entry.Is(kLateMove) ? Phase::kRemainingMoves : Phase::kTableMove};
  }
  return {};
}

void RecordRootResult(SearchTree& block, Move move, int value, std::uint64_t nodes_spent, const Node& node) {
  const std::scoped_lock hold(shared.root_lock);
  FindRootMove(move)->nodes = nodes_spent;
  // node.alpha is the caller's own copy and may lag behind root_value, which other threads raise.
  // With alpha 20 and root_value already 35, a value of 30 leaves only its node count.
  if (value <= node.alpha || value <= shared.root_value) return;
  RecordRootBestMove(block, move, value, node.beta);
  shared.root_value = value;
}

void ReturnRootMove(Move move) {
  const std::scoped_lock hold(shared.root_lock);
  FindRootMove(move)->status &= ~kSearched;
}

void ReorderRootMoves() {
  // The first move keeps its place whatever effort it took. The list must not be empty, or
  // subspan(1) would start past its end.
  std::ranges::stable_sort(std::span(shared.root_moves).subspan(1), std::greater{}, &RootMoveEntry::nodes);
  MarkByEffort();
  if (IsDisplayed(kNodesClass)) PrintRootMoveEffort();
  for (RootMoveEntry& entry : shared.root_moves) entry.nodes = 0;
}

}  // namespace pellik
