#include "engine/search/root.h"

#include "engine/search/clock.h"
#include "engine/search/one_move.h"
#include "engine/search/report.h"
#include "engine/search/root_moves.h"
#include "engine/search/split.h"

namespace pellik {
namespace {

// As SearchMove, but without futility, and a late move stays reduced when it is searched with the full window.
template <Side us>
int SearchRootMove(SearchTree& tree, const Node& node, PickedMove picked, bool is_first) {
  PlayMove<us>(tree, kRootPly, picked.move);
  const int extension = ExtendOrReduce<us>(tree, node, picked, IsInCheck(tree.position, Opponent(us)));
  const int depth = node.depth + extension - kOnePly;
  int value = 0;
  if (!is_first) value = SearchAndVerify<us>(tree, node, node.alpha + 1, depth, extension < 0);
  if (is_first || (value > node.alpha && value < node.beta && !IsAborted())) {
    value = SearchReply<us>(tree, node.alpha, node.beta, depth, kRootPly);
  }
  TakeBackMove<us>(tree, kRootPly, picked.move);
  return value;
}

// A move that may well become the best is searched by all threads together, so that the answer comes sooner. That
// holds for the strong candidates, and for the first third of the list once the value has dropped.
bool MaySplitRoot() {
  if (!shared.smproot || !IsAnyThreadIdle()) return false;
  const auto next =
      std::ranges::find_if(shared.root_moves, [](const RootMoveEntry& entry) { return !entry.Is(kSearched); });
  if (next == shared.root_moves.end()) return false;
  return !next->Is(kStrongCandidate) &&
         (shared.root_value >= shared.last_root_value - 33 || next - shared.root_moves.begin() > RootMoveCount() / 3);
}

// One pass over the moves that are still to be searched.
template <Side us>
int SearchRootMoves(SearchTree& tree) {
  // The half ply lets a fractional extension count at once.
  Node node = {shared.root_alpha, shared.root_beta, shared.iteration_depth * kOnePly + kOnePly / 2, kRootPly, false};
  shared.root_moves.front().status &= ~kLateMove;
  tree.ply_in_check[kRootPly] = IsInCheck(tree.position, us);
  tree.list_start[kRootPly + 1] = tree.list_start[kRootPly];

  for (bool is_first = true; node.alpha < node.beta; is_first = false) {
    const PickedMove picked = PickNextRootMove(tree, tree.node_count);
    if (!picked.move) break;
    const std::uint64_t nodes_before = tree.node_count;
    const int value = SearchRootMove<us>(tree, node, picked, is_first);
    if (IsAborted()) break;
    RecordRootResult(tree, picked.move, value, tree.node_count - nodes_before, node);
    node.alpha = shared.root_value;
    if (node.alpha < node.beta && MaySplitRoot() && SplitNode(tree, node, us)) return shared.root_value;
  }
  return node.alpha;
}

// The window opens by one pawn, then by two more, then all the way.
int WidenAlphaStep(const RootMoveEntry& first, int alpha) {
  if (first.Is(kFailedLowThrice)) return -kInfinity;
  return alpha - (first.Is(kFailedLowTwice) ? 200 : first.Is(kFailedLowOnce) ? 100 : 0);
}

int WidenBetaStep(const RootMoveEntry& first, int beta) {
  if (first.Is(kFailedHighThrice)) return kInfinity;
  return beta + (first.Is(kFailedHighTwice) ? 200 : first.Is(kFailedHighOnce) ? 100 : 0);
}

// Counts one more failure in the three bits from `once` on, and has the first move searched again.
RootMoveEntry& NoteFailure(RootMoveStatus once, RootMoveStatus all) {
  RootMoveEntry& first = shared.root_moves.front();
  first.status |= ((first.status & all) << 1 | once) & all;
  first.status &= ~kSearched;
  first.nodes = 0;
  return first;
}

void HandleFailHigh(const SearchTree& tree, int value) {
  const RootMoveEntry& first = NoteFailure(kFailedHighOnce, kFailedHigh);
  OpenRootWindow(WidenAlphaStep(first, shared.root_alpha), WidenBetaStep(first, shared.root_beta));
  if (shared.noise_passed) PrintFailHigh(tree, value);
}

void HandleFailLow() {
  const RootMoveEntry& first = NoteFailure(kFailedLowOnce, kFailedLow);
  OpenRootWindow(WidenAlphaStep(first, shared.root_alpha), shared.root_beta);
  shared.easy_move = false;
  if (shared.noise_passed) PrintFailLow();
}

// A pass that ends late in the allotted time leaves the next one a quarter of it.
void AdjustTimeTarget() {
  const std::int64_t elapsed = Elapsed();
  const std::int64_t target = shared.time_target;
  if (elapsed > 5 * target / 8 && elapsed < target) shared.time_target = AsDuration(elapsed + target / 4);
}

}  // namespace

void OpenRootWindow(int alpha, int beta) {
  shared.root_alpha = shared.root_value = alpha;
  shared.root_beta = beta;
}

int SearchIteration(SearchTree& tree) {
  int value = 0;
  while (true) {
    value = shared.root_wtm == kWhite ? SearchRootMoves<kWhite>(tree) : SearchRootMoves<kBlack>(tree);
    shared.noise_passed = IsAboveNoise(tree.node_count);
    if (IsThinkStopped()) break;
    AdjustTimeTarget();
    if (value >= shared.root_beta) {
      HandleFailHigh(tree, value);
    } else if (value <= shared.root_alpha && !shared.root_moves.front().Is(kFailedHigh)) {
      HandleFailLow();
    } else {
      break;
    }
  }
  if (value > shared.root_alpha && value < shared.root_beta) shared.last_root_value = value;
  return value;
}

}  // namespace pellik
