// All that the games of a collection say about one move.
#pragma once

#include <algorithm>
#include <cstdint>

#include "book/layout.h"
#include "book/marks.h"
#include "book/sort_runs.h"

namespace pellik {

struct MoveTally {
  Key key = 0;
  int flags = 0;
  int play_weights = 0;  // or-ed together
  std::int64_t count = 0;
  std::int64_t wins = 0;  // for the mover; a game of unknown result is both a win and a loss
  std::int64_t losses = 0;

  void Add(const BookSortRecord& record) {
    flags |= record.status;
    play_weights |= record.play_weight();
    ++count;
    if ((record.status & WinFlag(record.mover())) != 0) ++wins;
    if ((record.status & WinFlag(Opponent(record.mover()))) != 0) ++losses;
  }

  BookEntry EntryWithCount() const {
    return BookEntry::Of(key, flags, static_cast<int>(std::min<std::int64_t>(count, kMaxPlayed)));
  }
  BookEntry EntryWithWeight() const { return BookEntry::Of(key, flags, play_weights); }
};

}  // namespace pellik
