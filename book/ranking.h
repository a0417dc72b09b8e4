// The moves that the books know in a position, screened and put in the order of their merit.
#pragma once

#include <vector>

#include "engine/state/search_tree.h"

namespace pellik {

struct BookMove {
  Move move{};
  int flags = 0;  // the books' own, and the marks that the screening has added
  int played = 0;
  int learn = 0;        // in centipawns, from the mover's view
  int score = 0;        // the positional part of the evaluation after the move, likewise
  int play_weight = 0;  // the percentage of games that the repertoire asks for
  float sortv = 0;      // its merit

  bool Has(int any_of_flags) const { return (flags & any_of_flags) != 0; }
};

using BookMoves = std::vector<BookMove>;

// Those of the root list, for the tree's position at kRootPly, the best first. There are none without a main book,
// and none when any root move repeats a position or completes fifty moves: a book would walk blindly into the draw.
BookMoves RankBookMoves(SearchTree& tree, Side wtm);

// The legal move of the main book that was played most often, or kNoMove.
Move FindMostPlayedReply(const FullPosition& full);

}  // namespace pellik
