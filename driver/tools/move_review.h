// The searches by which annotation judges a move of the game position. The hash tables are emptied before each.
#pragma once

#include <optional>
#include <vector>

#include "driver/play/thinking.h"

namespace pellik {

struct ReviewOptions {
  int margin = 0;  // in centipawns: what a move must lose to be faulted
  int time = 0;    // for the first search of a move; those that must reach its depth may take longer
  int nmoves = 1;  // the most alternatives to find; when negative, so many however bad they are
};

// While one exists, the search is set up for annotation.
class MoveReviewer {
 public:
  explicit MoveReviewer(const ReviewOptions& options);
  ~MoveReviewer();
  MoveReviewer(const MoveReviewer&) = delete;
  MoveReviewer& operator=(const MoveReviewer&) = delete;

  // Empty when the move is good enough; else its own variation, followed by the alternatives, the best first.
  std::vector<Thought> Review(Move played);

  // Nothing when the search has no variation worth showing.
  std::optional<Thought> TrySuggestion(Move move);

 private:
  Thought Search(int depth, int time, bool root_list_ready) const;
  std::vector<Thought> FindBestMoves(Move played, std::optional<Thought>& of_played);
  Thought SearchPlayedMove(Move played) const;
  int LongerTime() const;

  ReviewOptions options_;
  int depth_limit_;  // the user's own
  bool swindle_;
  Thought best_{};  // of the last move reviewed
};

}  // namespace pellik
