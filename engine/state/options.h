// The settings that commands give to the search, and what one think leaves for the next.
// Like the shared block, they change only while the helper threads are parked.
#pragma once

#include <vector>

#include "engine/state/search_tree.h"

namespace pellik {

struct SearchOptions {
  // The shape of the tree, in quarter plies.
  int null_depth_min = 3 * kOnePly;
  int null_depth_max = 4 * kOnePly;
  int check_extension = 4;
  int onerep_extension = 3;
  int mate_extension = 3;
  int reduce_value = kOnePly;
  int reduce_min_depth = kOnePly;

  // Limits; 0 for none.
  int search_depth = 0;
  int search_nodes = 0;
  Move search_move{};  // the only root move of the next think

  int draw_score = 1;
  int usage = 0;  // percent added to every time target
  bool ponder = true;
  bool tournament_mode = false;
  bool analyze_mode = false;
  bool annotating = false;
  int trace = 0;

  int egtb_pieces = 0;  // the most men for which the tablebases are probed
  bool swindle = true;  // play on for a mistake in an ending that the tables call drawn

  bool IsNullMoveOn() const { return null_depth_min + null_depth_max != 0; }
};

inline SearchOptions search_options;

// What a test position expects. A think ends early once it has agreed for so many iterations in a row.
struct TestSolutions {
  static constexpr int kNoEarlyExit = 99;

  std::vector<Move> solutions;
  bool solution_avoid = false;
  int early_exit_count = kNoEarlyExit;

  bool Accepts(Move move) const { return (std::ranges::find(solutions, move) != solutions.end()) != solution_avoid; }
};

inline TestSolutions test_solutions;

struct ThinkMemory {
  PvRecord last_pv;  // a think goes on from its depth, and tries its first move first
  int last_search_value = 0;
  int last_mate_value = 0;  // a think ends at a mate only when it is nearer than this one
  Move last_opponent_move{};
  bool book_move = false;  // the last think took its move from the book
  int predicted = 0;       // ponder hits and book moves in this game
};

inline ThinkMemory think_memory;

}  // namespace pellik
