// The scales of the search: scores, plies and depth.
#pragma once

namespace pellik {

// A score is in centipawns from the view of the side to move. A side that is mated at ply p scores p - kMate.
inline constexpr int kMate = 32768;
inline constexpr int kInfinity = kMate + 1;
inline constexpr int kMateThreshold = kMate - 300;

// No evaluation, and no setting that stands for one, goes beyond this.
inline constexpr int kMaxEvaluation = 30000;

constexpr int MatedAtPly(int ply) { return ply - kMate; }
constexpr bool IsMateScore(int score) { return score > kMateThreshold || score < -kMateThreshold; }
constexpr int MovesToMate(int score) { return (kMate - (score < 0 ? -score : score)) / 2; }

// Ply 0 holds the game position and a search begins at kRootPly. No node is searched at kMaxPly.
inline constexpr int kRootPly = 1;
inline constexpr int kMaxPly = 64;

inline constexpr int kMatedAtRoot = MatedAtPly(kRootPly);
inline constexpr int kMateInOne = -MatedAtPly(kRootPly + 1);

// Depth is counted in quarter plies, so that a move can be extended by a fraction.
inline constexpr int kOnePly = 4;

constexpr double InPlies(int depth) { return static_cast<double>(depth) / kOnePly; }

inline constexpr int kMaxIteration = 60;

}  // namespace pellik
