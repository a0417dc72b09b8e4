// Input that arrives while a search runs. The main thread serves it from inside the search: most commands act at once,
// and a line that needs the search stopped is put by until it has ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pellik {

// What the input has done to the current search, or to the last one.
struct SearchEvents {
  bool interrupted = false;
  bool predicted_move_made = false;  // the ponder search has become the think
  bool quit_requested = false;
  int move_number_lead = 0;  // 1 while a ponder search stands in the move after the game's
};

inline SearchEvents search_events;

// The two hooks of the search.
bool IsInputPending();
void ServiceInputWhileSearching(int ply);

// Whether a ponder search would have to give way at once.
bool IsInputAheadOfPondering();

// A line that has stopped a search and is still to be executed.
std::optional<std::string> TakeDeferredLine();
bool HasDeferredLine();

// A "ping" is answered once the engine has done all that came before it.
inline std::vector<int> ping_pending;
void AnswerPings();

}  // namespace pellik
