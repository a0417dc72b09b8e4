// How the principal variation is handed up the tree: a node at ply p leaves it in best_line[p - 1], beginning with
// the move that led to the node.
#pragma once

#include "engine/state/shared_block.h"

namespace pellik {

inline void EndLine(PvRecord& line, int last_ply, PathSource source) {
  line.pathl = static_cast<std::uint8_t>(last_ply);
  line.path_source = source;
  line.path_depth = static_cast<std::uint8_t>(shared.iteration_depth);
}

// For a node that knows its value without searching a move. Answers the value.
inline int ReportLeaf(SearchTree& tree, const Node& node, int value, PathSource source) {
  if (value < node.beta) {
    PvRecord& line = tree.best_line[node.ply - 1];
    line.path[node.ply - 1] = tree.move_at_ply[node.ply - 1];
    EndLine(line, node.ply - 1, source);
  }
  return value;
}

// For a node whose best move has left its line in best_line[ply].
inline void ReportBestLine(SearchTree& tree, int ply) {
  const PvRecord& below = tree.best_line[ply];
  PvRecord& line = tree.best_line[ply - 1];
  line.path[ply - 1] = tree.move_at_ply[ply - 1];
  for (int next = ply; next <= below.pathl; ++next) line.path[next] = below.path[next];
  line.pathl = below.pathl;
  line.path_source = below.path_source;
  line.path_depth = below.path_depth;
}

// The move at `ply` of the line, if it goes that far.
inline Move MoveAt(const PvRecord& line, int ply) { return line.pathl >= ply ? line.path[ply] : kNoMove; }

}  // namespace pellik
