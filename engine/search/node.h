// The alpha-beta search of every node below the root.
#pragma once

#include "engine/state/search_tree.h"

namespace pellik {

// The value of the tree's position for `us`: exact inside the window, otherwise a bound; meaningless once the tree is
// stopped. `depth` is at least one ply. `do_null` allows the null move and internal iterative deepening.
template <Side us>
int SearchNode(SearchTree& tree, int alpha, int beta, int depth, int ply, bool do_null);

}  // namespace pellik
