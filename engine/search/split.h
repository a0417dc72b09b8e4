// Split points: a node whose first move has been searched shares the rest out among the idle threads. Each works on a
// copy of the node in a split block and takes its moves from the owner's picker; a fail high stops them all.
//
// Locks are taken in this order: smp_lock, a block's lock, root_lock, output_lock.
#pragma once

#include "engine/state/shared_block.h"

namespace pellik {

inline bool IsAnyThreadIdle() { return shared.idle_threads.load(std::memory_order_relaxed) > 0; }

// Near the leaves a split costs more than it saves. The idle count comes last, being the one that other threads write.
inline bool IsWorthSplitting(const Node& node) {
  return shared.max_threads > 1 && node.depth >= std::int64_t{node.ply * kOnePly + node.depth} * shared.smpmin / 100 &&
         IsAnyThreadIdle();
}

// True when the rest of the node has been searched; the outcome is then in tree.split. False when no thread was free
// after all, and the caller goes on alone.
bool SplitNode(SearchTree& tree, const Node& node, Side wtm);

// Takes on work at any split point until the one of `waiting` is finished; without one, until the thread is to end.
void WaitForWork(int thread, SearchTree* waiting);

}  // namespace pellik
