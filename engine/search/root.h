// One iteration at the root: passes over the root moves with an aspiration window, which opens step by step for as
// long as the value falls outside it.
#pragma once

#include "engine/state/search_tree.h"

namespace pellik {

// The first window of an iteration.
void OpenRootWindow(int alpha, int beta);

// The value of the iteration; meaningless when the think has been stopped.
int SearchIteration(SearchTree& tree);

}  // namespace pellik
