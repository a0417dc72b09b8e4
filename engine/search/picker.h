// Hands out the moves of a node one at a time, the likeliest to cut off first, and generates them only when their
// turn comes. Its state is in the tree, so that the threads at a split point can share it under the block's lock.
#pragma once

#include "engine/state/search_tree.h"

namespace pellik {

struct PickedMove {
  Move move = kNoMove;  // kNoMove when none is left
  Phase phase = Phase::kNone;
};

inline void StartPicking(SearchTree& tree, int ply) {
  tree.next_status[ply].phase = Phase::kTableMove;
  tree.list_start[ply + 1] = tree.list_start[ply];
}

// The table move, the captures that do not lose, the killers, then the rest. The moves are pseudo-legal.
template <Side us>
PickedMove PickNextMove(SearchTree& tree, int ply);

// For a side in check: the table move, then the rest by their exchange value. The moves are legal.
template <Side us>
PickedMove PickNextEvasion(SearchTree& tree, int ply);

template <Side us>
PickedMove PickMove(SearchTree& tree, int ply) {
  return tree.ply_in_check[ply] ? PickNextEvasion<us>(tree, ply) : PickNextMove<us>(tree, ply);
}

// A move whose turn will come soon; kNoMove when there is no telling.
inline Move PeekAhead(const SearchTree& tree, int ply) {
  const NextStatus& status = tree.next_status[ply];
  const bool is_known = status.phase == Phase::kRemainingMoves && tree.list_start[ply + 1] - status.cursor > 1;
  return is_known ? status.cursor[1] : kNoMove;
}

// Remembers a quiet move that was best at this ply, to be tried early in the neighbouring nodes.
inline void RecordKiller(SearchTree& tree, int ply, Move move) {
  auto& killers = tree.killer_moves[ply];
  if (move.IsQuiet() && move != killers[0]) killers = {move, killers[0]};
}

// Builds a list in descending order of score; of equal scores, the earlier move stays in front.
// The list may be the very one that the moves are being read from.
class SortedMoves {
 public:
  explicit SortedMoves(Move* list) : list_(list) {}

  void Insert(Move move, int score) {
    std::size_t place = count_++;
    for (; place > 0 && sort_value_[place - 1] < score; --place) {
      list_[place] = list_[place - 1];
      sort_value_[place] = sort_value_[place - 1];
    }
    list_[place] = move;
    sort_value_[place] = score;
  }

  Move* end() const { return list_ + count_; }

 private:
  Move* list_;
  std::size_t count_ = 0;
  std::array<int, kMaxMoves> sort_value_;
};

}  // namespace pellik
