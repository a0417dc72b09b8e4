// The helper threads, numbers 1 to 7, and the search blocks of all threads.
//
// Helpers run only between ReleaseHelpers and ParkHelpers. A helper parks where it holds no lock and has no move half
// made, and sleeps there; so while they are parked the main thread may read and change anything at all.
// Everything here but ParkIfAsked is for the main thread.
#pragma once

#include <span>

#include "engine/state/shared_block.h"

namespace pellik {

// The root tree and the main thread's split blocks.
void AllocMainThreadBlocks();

// Starts those that are missing, and releases them all.
void StartHelperThreads();

// Returns when every helper is parked.
void ParkHelpers();
void ReleaseHelpers();

// Ends the helpers from that number on and waits for them. Not during a search.
void EndHelperThreads(int first = 1);

// False when the helper is to end instead of going on.
bool Park(int thread);

inline bool ParkIfAsked(int thread) { return !shared.park_helpers.load(std::memory_order_relaxed) || Park(thread); }

// Of threads `first` up to but not including `last`. A thread gets its blocks when it first starts and keeps them.
inline std::span<SearchTree*> SplitBlocksOf(int first, int last) {
  const auto blocks = [](int threads) { return static_cast<std::size_t>(threads) * kBlocksPerThread; };
  return std::span(shared.tree_blocks).subspan(1 + blocks(first), blocks(last - first));
}

// After a piece value has changed: every position that a search stands on must count its material anew.
void RecountAllBlocks();

}  // namespace pellik
