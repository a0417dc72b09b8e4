// Passed pawns against the pieces and kings of the moment. Both scores are from white's view.
#pragma once

#include "engine/eval/survey.h"

namespace pellik {

int ScorePassedPawns(const Survey& survey);

// Passed pawns count for more as the pieces come off.
inline int ScalePassedPawns(const MaterialProfile& material, int score) {
  return score * (62 - std::min<int>(material.units, 42)) / 86;
}

// A won ending of king and pawns against king, or a pawn that no king can catch.
int ScorePawnRaces(const Position& position, const PawnHashEntry& pawns, Side wtm);

}  // namespace pellik
