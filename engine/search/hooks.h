// What the search needs from the layers above it. The driver fills these in at start-up.
#pragma once

#include "engine/state/search_tree.h"

namespace pellik {

struct SearchHooks {
  // True when the book has left its choice in best_line[kRootPly].
  bool (*choose_book_move)(SearchTree& tree, Side wtm, bool root_list_ready) = [](SearchTree&, Side, bool) {
    return false;
  };

  // Both are called on the main thread only, the second with the helper threads parked.
  bool (*is_input_pending)() = [] { return false; };
  void (*service_input)(int ply) = [](int) {};
};

inline SearchHooks search_hooks;

}  // namespace pellik
