// A guard against the engine's own faults: all the forms in which a position is kept must agree.
#pragma once

#include "engine/state/search_tree.h"

namespace pellik {

// Reports every disagreement; true when there is none.
bool IsPositionConsistent(const Position& position, PlyState state);

// Ends the program, after a dump, when the game position is not consistent.
void CheckPositionConsistency(Move last_move, const char* caller);

}  // namespace pellik
