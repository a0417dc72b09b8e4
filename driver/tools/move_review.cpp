/*
 * Judges a game's move by searching for better ones and comparing values. Review looks for the
 * best lines first, searches the played move alone if it was not among them, and returns nothing
 * unless the margin is exceeded. The searches are steered through global options and the root move
 * list, which the constructor prepares and the destructor resets in part. The first search's
 * result stays in best_ and sets the depth for those that follow, suggestions included.
 */
#include "driver/tools/move_review.h"

#include <utility>

#include "engine/search/clock.h"
#include "engine/search/root_moves.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// A book move, for one, comes without a search behind it.
bool IsWorthShowing(const Thought& thought) { return thought.pv.path_depth > 1 && thought.pv.pathl > 0; }

}  // namespace

MoveReviewer::MoveReviewer(const ReviewOptions& options)
    : options_(options),
      depth_limit_(search_options.search_depth),
      swindle_(std::exchange(search_options.swindle, false)) {
  search_options.annotating = true;
  search_options.ponder = false;
}

MoveReviewer::~MoveReviewer() {
  search_options.annotating = false;
  search_options.swindle = swindle_;
  search_options.search_depth = depth_limit_;
  shared.fixed_search_time = 0;
}

std::vector<Thought> MoveReviewer::Review(Move played) {
  std::optional<Thought> of_played;
  std::vector<Thought> lines = FindBestMoves(played, of_played);
  if (!of_played) of_played = SearchPlayedMove(played);
  // The gain must exceed the margin: with a margin of 50 and 20 for the played move, a best value
  // of 70 returns nothing, but 71 returns the lines. A negative margin can report even the best
  // move.
  if (!IsWorthShowing(*of_played) || best_.value <= of_played->value + options_.margin) return {};
  std::erase_if(lines, [=](const Thought& line) { return line.pv.FirstMove() == played; });
  lines.insert(lines.begin(), *of_played);
  return lines;
}

std::optional<Thought> MoveReviewer::TrySuggestion(Move move) {
  PrintAndLog(kAlways, "\n              Searching only the move suggested.--------------------\n");
  search_options.search_move = move;
  const Thought thought = Search(best_.pv.path_depth, LongerTime(), false);
  return IsWorthShowing(thought) ? std::optional(thought) : std::nullopt;
}

// Without a depth to reach, the user's limit holds.
Thought MoveReviewer::Search(int depth, int time, bool root_list_ready) const {
  search_options.search_depth = depth != 0 ? depth : depth_limit_;
  shared.fixed_search_time = time;
  return ThinkAfresh(root_list_ready);
}

// Each search leaves out the moves that the earlier ones have found. Values compare only at one depth, so the first
// search sets the depth for all others.
std::vector<Thought> MoveReviewer::FindBestMoves(Move played, std::optional<Thought>& of_played) {
  // A negative margin or count asks for the full number of lines, even past the played move.
  const bool stops_at_played = options_.margin >= 0 && options_.nmoves > 0;
  std::vector<Thought> lines;
  BuildRootMoveList(shared.side_to_move);
  do {
    PrintAndLog(kAlways, "\n              Searching all legal moves.----------------------------------\n");
    const Thought line =
        lines.empty() ? Search(0, options_.time, true) : Search(best_.pv.path_depth, LongerTime(), true);
    const Move move = line.pv.FirstMove();
    if (lines.empty()) best_ = line;
    if (move == played) of_played = line;
    std::erase_if(shared.root_moves, [=](const RootMoveEntry& entry) { return entry.move == move; });

    // With 40 for the played move and a margin of 30, a line worth 65 ends the loop and is
    // dropped. It is kept if no root moves are left.
    const bool is_no_better = stops_at_played && of_played && line.value < of_played->value + options_.margin;
    if (is_no_better && !shared.root_moves.empty()) break;
    lines.push_back(line);
  } while (!shared.root_moves.empty() && std::ssize(lines) < std::abs(options_.nmoves));
  return lines;
}

Thought MoveReviewer::SearchPlayedMove(Move played) const {
  PrintAndLog(kAlways, "\n              Searching only the move played in game.--------------------\n");
  search_options.search_move = played;
  shared.root_moves = {{played}};
  const int depth = best_.pv.path_depth;
  // If the best line reached the full depth limit, the played move gets the usual time; otherwise
  // it gets the longer time to reach the same depth.
  return Search(depth, depth == depth_limit_ ? options_.time : LongerTime(), true);
}

// Multiplied in 64 bits, since three times a large limit might not fit an int.
int MoveReviewer::LongerTime() const { return AsDuration(std::int64_t{options_.time} * 3); }

}  // namespace pellik
