// The static evaluation. Inside it every score is from white's view, and every division truncates towards zero.
#pragma once

#include "engine/state/search_tree.h"

namespace pellik {

// The score of the tree's position, which is the one of `ply`, for the side to move. Terms that could not bring it
// into the window are left out.
int EvaluatePosition(SearchTree& tree, int ply, Side wtm, int alpha, int beta);

// With every term.
int EvaluatePosition(SearchTree& tree, int ply, Side wtm);

}  // namespace pellik
