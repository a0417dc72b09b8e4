// The driver's ways into the search. Each leaves the game as it found it, and carries out a "quit" that came meanwhile.
#pragma once

#include "engine/state/search_tree.h"

namespace pellik {

struct Thought {
  PvRecord pv;  // without moves when the side has none
  int value;
  bool book_move;
};

// For the side to move, within its time. With `root_list_ready`, among the root moves that the caller has listed.
Thought Think(bool root_list_ready = false);

// The same from an empty memory, as the tools need it for one unrelated position after another.
Thought ThinkAfresh(bool root_list_ready = false);

// A short search for the side to move, only to find a move to ponder on.
Thought Puzzle();

// For the position after the opponent's expected move. See search_events for how it ended.
Thought PonderAfter(Move expected);

// For the side to move, until input stops it.
Thought Analyse();

}  // namespace pellik
