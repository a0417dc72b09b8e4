// The terms for the kings: shelter and safety while there are pieces to fear, activity once there are not.
#pragma once

#include "engine/eval/survey.h"

namespace pellik {

// White's less black's. `tropism` is what the piece terms have added up.
int ScoreKings(const Survey& survey, PlyState state, const BySide<int>& tropism);

// Whether a piece is being offered on g4 or b4 (or g5, b5) to open the rook file against a castled king.
bool IsTrojanAttackOnBoard(const Position& position);

}  // namespace pellik
