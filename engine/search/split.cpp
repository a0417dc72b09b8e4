#include "engine/search/split.h"

#include <mutex>

#include "engine/search/clock.h"
#include "engine/search/one_move.h"
#include "engine/search/root_moves.h"
#include "engine/search/stop_test.h"
#include "engine/search/threads.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// Written under smp_lock. An idle thread spins on its own slot.
struct alignas(kCacheLineSize) WorkSlot {
  std::atomic<SearchTree*> block = nullptr;  // handed to the thread and not yet begun
  bool is_idle = false;
};

std::array<WorkSlot, kMaxThreads> thread_work;

void SetIdle(int thread, bool is_idle) {
  thread_work[thread].is_idle = is_idle;
  shared.idle_threads.store(shared.idle_threads.load(std::memory_order_relaxed) + (is_idle ? 1 : -1),
                            std::memory_order_relaxed);
}

// One of the thread's own, which lie in its node's memory, if there is one.
SearchTree* FindFreeBlock(int thread) {
  static int warnings = 0;
  constexpr int kMostWarnings = 5;
  const auto first_free = [](std::span<SearchTree*> blocks) {
    const auto free = std::ranges::find(blocks, false, &SearchTree::in_use);
    return free == blocks.end() ? nullptr : *free;
  };
  if (SearchTree* const own = first_free(SplitBlocksOf(thread, thread + 1))) return own;

  SearchTree* const other = first_free(SplitBlocksOf(0, ThreadCount()));
  if (warnings < kMostWarnings) {
    ++warnings;
    PrintAndLog(kGeneral, "WARNING.  optimal SMP block cannot be allocated, thread %d\n", thread);
    if (other == nullptr) PrintAndLog(kGeneral, "ERROR.  no SMP block can be allocated\n");
  }
  return other;
}

// Gives the thread a block under the owner's split point, if there is one to be had.
bool Enlist(SearchTree& owner, int thread) {
  SearchTree* const block = FindFreeBlock(thread);
  if (block == nullptr) return false;
  block->in_use = true;
  block->stop.store(false, std::memory_order_relaxed);
  block->parent = &owner;
  owner.children[thread] = block;
  shared.max_blocks_used = std::max(shared.max_blocks_used, shared.blocks_used++);
  return true;
}

// The owner stands still while its split point lasts, so the position and the path to it need no lock; the killers
// do, since a thread that hands in a better result brings its own.
void CopySplitNode(SearchTree& parent, SearchTree& block) {
  const int ply = parent.split.node.ply;
  block.position = parent.position;
  block.node_count = 0;
  block.statistics = {};
  block.ForgetPawnEntry();
  block.ply_state[kRootPly] = parent.ply_state[kRootPly];
  block.ply_state[ply] = parent.ply_state[ply];
  block.ply_in_check[ply] = parent.ply_in_check[ply];
  block.move_at_ply[kRootPly] = parent.move_at_ply[kRootPly];
  block.root_move_index = parent.root_move_index;
  block.list_start[ply] = block.list_start[ply + 1] = block.move_buffer.data();
  block.best_line[ply].Clear();
  for (const Side side : kSides) {
    block.repetitions[side].repetition_count = parent.repetitions[side].repetition_count;
    std::ranges::copy(parent.repetitions[side].Keys(), block.repetitions[side].repetition_keys.begin());
  }
  const std::scoped_lock hold(parent.lock);
  block.killer_moves = parent.killer_moves;
}

// The caller holds smp_lock.
void StopSplitTree(SearchTree& block) {
  block.stop.store(true, std::memory_order_relaxed);
  for (SearchTree* child : block.children) {
    if (child != nullptr) StopSplitTree(*child);
  }
}

void StopSiblings(const SearchTree& block) {
  const std::scoped_lock hold(shared.smp_lock);
  ++shared.abort_count;
  if (block.stop.load(std::memory_order_relaxed)) return;  // a sibling was first
  for (SearchTree* sibling : block.parent->children) {
    if (sibling != nullptr && sibling != &block) StopSplitTree(*sibling);
  }
}

template <Side us>
PickedMove PickSharedMove(SearchTree& block, int ply) {
  SearchTree& parent = *block.parent;
  const std::scoped_lock hold(parent.lock);
  return ply == kRootPly ? PickNextRootMove(block, parent.node_count) : PickMove<us>(parent, ply);
}

struct BestMove {
  int value;
  Move move;
};

// Searches moves of the split node until none is left, one fails high, or the block is stopped.
template <Side us>
BestMove SearchAtSplitPoint(SearchTree& block, Node node) {
  const KingLines<us> lines(block.position, block.ply_state[node.ply]);
  Move best_move = kNoMove;
  while (node.alpha < node.beta && !IsStopped(block)) {
    const PickedMove picked = PickSharedMove<us>(block, node.ply);
    if (!picked.move) break;
    if (!AdmitMove<us>(block, node.ply, lines, picked.move)) continue;

    const std::uint64_t nodes_before = block.node_count;
    const int value = SearchMove<us>(block, node, lines, picked, false);
    if (IsStopped(block)) {
      if (node.ply == kRootPly) ReturnRootMove(picked.move);
      break;
    }
    if (node.ply == kRootPly) RecordRootResult(block, picked.move, value, block.node_count - nodes_before, node);
    if (value > node.alpha) {
      node.alpha = value;
      best_move = picked.move;
    }
  }
  if (node.alpha >= node.beta) StopSiblings(block);
  return {node.alpha, best_move};
}

// Of a stopped block only the counts are taken.
void MergeIntoParent(const SearchTree& block, BestMove best) {
  SearchTree& parent = *block.parent;
  const std::scoped_lock hold(parent.lock);
  parent.node_count += block.node_count;
  parent.statistics.Add(block.statistics);
  if (IsStopped(block) || best.value <= parent.split.split_result) return;
  const int ply = parent.split.node.ply;
  parent.split.split_result = best.value;
  parent.split.best_move = best.move;
  parent.best_line[ply] = block.best_line[ply];
  parent.killer_moves = block.killer_moves;
}

// Does the block's share of its split point, and leaves the thread idle.
void Work(int thread, SearchTree& block) {
  SearchTree& parent = *block.parent;
  block.thread_id = thread;
  CopySplitNode(parent, block);
  MergeIntoParent(block, parent.split.wtm == kWhite ? SearchAtSplitPoint<kWhite>(block, parent.split.node)
                                                    : SearchAtSplitPoint<kBlack>(block, parent.split.node));

  const std::scoped_lock hold(shared.smp_lock);
  block.in_use = false;
  --shared.blocks_used;
  parent.children[thread] = nullptr;
  parent.helper_count.fetch_sub(1, std::memory_order_release);
  SetIdle(thread, true);
}

// While the main thread waits it counts no nodes, so it goes by the clock.
void KeepWatch(SearchTree& waiting) {
  static TimeReading last_look = 0;
  const TimeReading now = ReadCentiseconds();
  if (now == last_look) return;
  last_look = now;
  std::unique_lock hold(waiting.lock);
  const std::uint64_t nodes = waiting.node_count;
  hold.unlock();
  HeedInputAndClock(waiting, nodes, waiting.split.node.ply);
}

// Spins until the thread is handed a block, or until it has no more reason to wait.
SearchTree* AwaitBlock(int thread, SearchTree* waiting) {
  std::atomic<SearchTree*>& slot = thread_work[thread].block;
  for (SpinWait wait; slot.load(std::memory_order_acquire) == nullptr; wait.Pause()) {
    const bool is_finished = waiting != nullptr && waiting->helper_count.load(std::memory_order_acquire) == 0;
    if (is_finished || (thread != 0 && !ParkIfAsked(thread))) {
      const std::scoped_lock hold(shared.smp_lock);
      if (!thread_work[thread].is_idle) break;  // a block came at the last moment
      SetIdle(thread, false);
      return nullptr;
    }
    if (thread == 0 && waiting != nullptr) KeepWatch(*waiting);
  }
  return slot.exchange(nullptr, std::memory_order_acquire);
}

// Makes the split point and hands its blocks out; the owner counts as one of the idle threads.
bool HandOutBlocks(SearchTree& tree, const Node& node, Side wtm) {
  const std::scoped_lock hold(shared.smp_lock);
  if (!IsAnyThreadIdle() || IsStopped(tree)) return false;
  int enlisted = 0;
  for (int thread = 0; thread < ThreadCount() && enlisted < shared.smpgroup; ++thread) {
    if ((thread == tree.thread_id || thread_work[thread].is_idle) && Enlist(tree, thread)) ++enlisted;
  }
  if (enlisted == 0) return false;

  ++shared.split_count;
  tree.split = {node, wtm, node.alpha, kNoMove};
  tree.helper_count.store(enlisted, std::memory_order_relaxed);
  SetIdle(tree.thread_id, true);
  for (int thread = 0; thread < ThreadCount(); ++thread) {
    if (tree.children[thread] == nullptr) continue;
    SetIdle(thread, false);
    thread_work[thread].block.store(tree.children[thread], std::memory_order_release);
  }
  return true;
}

}  // namespace

bool SplitNode(SearchTree& tree, const Node& node, Side wtm) {
  if (!HandOutBlocks(tree, node, wtm)) return false;
  WaitForWork(tree.thread_id, &tree);
  return true;
}

void WaitForWork(int thread, SearchTree* waiting) {
  if (waiting == nullptr) {
    const std::scoped_lock hold(shared.smp_lock);
    SetIdle(thread, true);
  }
  while (SearchTree* const block = AwaitBlock(thread, waiting)) Work(thread, *block);
}

}  // namespace pellik
