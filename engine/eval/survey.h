// What the terms of the evaluation start from: the position, and what has been looked up about its material and pawns.
#pragma once

#include "engine/board/position.h"
#include "engine/state/material_profile.h"
#include "engine/state/pawn_entry.h"

namespace pellik {

struct Survey {
  const Position& position;
  const MaterialProfile& material;
  const PawnHashEntry& pawns;
};

}  // namespace pellik
