// The choice of a book move: by chance among the best few, by their marks, or by a short search of just those.
#pragma once

#include "book/marks.h"
#include "engine/state/search_tree.h"

namespace pellik {

struct BookOptions {
  int book_width = 5;     // how many of the best moves are considered
  int book_random = 1;    // 0 searches them instead of drawing lots
  int book_trigger = 20;  // so does a tournament game, when the last of them was played less often than this
  int accept_mask = ~kCondemned;
  int reject_mask = kCondemned;  // only the listings heed it
  float book_weight_freq = 1.0F;
  float book_weight_learn = 1.0F;
  float book_weight_eval = 0.1F;
  bool show_book = false;
};

inline BookOptions book_options;

// What learning has to know of a book move.
struct BookChoice {
  Key book_move_key = 0;
  int book_move_choices = 0;  // how many moves the books knew in its position
};

inline BookChoice last_book_choice;

// For the root tree's position at kRootPly. True when a move of the root list, perhaps with the reply to expect, has
// been left in best_line[kRootPly]. Builds that list unless it is ready or the game has long left the book.
bool ChooseBookMove(SearchTree& tree, Side wtm, bool root_list_ready);

}  // namespace pellik
