// The endgame tablebases, as the search sees them.
#pragma once

#include <optional>

#include "engine/board/position.h"

namespace pellik {

// What the current think does with the tablebases; settled before it starts.
struct TablebasePlan {
  int egtb_think_limit = 0;         // the most men for which the node search probes
  bool swindle_active = false;      // the root is a draw in which the engine has more material
  bool egtb_root_stop_off = false;  // the root is won, but the tables do not show the move
};

inline TablebasePlan tablebase_plan;

// The score for `wtm`, with a mate counted from this position; nothing when no table answers. The tables know no
// castling rights.
std::optional<int> ProbeEndgameTable(const Position& position, PlyState state, Side wtm);

// The same, but nothing for a position with castling rights or with more men than the tablebases are set to.
std::optional<int> ProbeIfCovered(const FullPosition& full);

}  // namespace pellik
