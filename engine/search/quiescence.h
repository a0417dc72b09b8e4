// The search at the leaves: the side to move stands on its evaluation or tries the captures that do not lose, until
// the position is quiet. It knows nothing of checks, repetitions or the transposition table.
#pragma once

#include "engine/state/search_tree.h"

namespace pellik {

template <Side us>
int SearchCaptures(SearchTree& tree, int alpha, int beta, int ply);

}  // namespace pellik
