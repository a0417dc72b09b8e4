// One think: a move from the book, or iterative deepening until a stop rule ends it.
#pragma once

#include "engine/search/clock.h"

namespace pellik {

// Builds the tables of the engine and its root tree. Called once, before anything else.
void InitializeEngine();

// Thinks for `wtm` in the root tree's position at kRootPly and answers the value. The caller sets the flag in the
// shared block that says what the think is for, and with `root_list_ready` supplies the root moves.
// The principal variation is left in best_line[0]; it begins with a legal move whenever there is one.
int ThinkIteratively(Side wtm, ThinkKind kind = ThinkKind::kNormal, bool root_list_ready = false);

}  // namespace pellik
