// The pawn structure: all that depends on the pawns alone, and can therefore be kept in the pawn hash table.
#pragma once

#include "engine/board/position.h"
#include "engine/state/pawn_entry.h"

namespace pellik {

PawnHashEntry AnalysePawns(const Position& position);

}  // namespace pellik
