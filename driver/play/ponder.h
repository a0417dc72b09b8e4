// Thinking on the opponent's time, about the position after the move that he is expected to make.
#pragma once

#include <optional>
#include <string>

#include "driver/play/thinking.h"

namespace pellik {

// For a front end that asks what the engine expects.
struct Hints {
  std::string hint;     // the move pondered on
  std::string bk_text;  // the reply that the book expects
};

inline Hints hints;

// The engine's answer to one move in one position.
struct PreparedReply {
  FullPosition position;
  Move expected;
  Thought thought;
  bool is_due;  // the opponent has made the move while the search ran
};

bool MayPonder();

// Nothing when there is no move to ponder on, or when other input has stopped the search.
std::optional<PreparedReply> Ponder();

// After the engine's move: its variation gives the next move to ponder on, and the line to go on from.
void ExpectReply(const PvRecord& pv);

}  // namespace pellik
