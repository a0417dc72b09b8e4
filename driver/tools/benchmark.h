// The measurements: a fixed search, the count of move paths, and the speed of the move generator.
#pragma once

#include <cstdint>

#include "engine/state/search_tree.h"

namespace pellik {

// Six positions to fixed depths; with one thread the node count is the same on every machine. Leaves a new game.
void RunBenchmark();

inline constexpr int kDeepestPerft = kMaxPly - kRootPly;

// The number of legal sequences of `depth` moves from the root tree's position.
std::uint64_t CountLegalMoves(int depth, Side wtm);

void TimeMoveGeneration();

}  // namespace pellik
