#include "engine/search/stop_test.h"

#include <mutex>

#include "engine/search/clock.h"
#include "engine/search/hooks.h"
#include "engine/search/report.h"
#include "engine/search/root_moves.h"
#include "engine/search/threads.h"
#include "engine/state/options.h"

namespace pellik {
namespace {

bool IsOnlyMoveKnown() {
  return RootMoveCount() == 1 && shared.iteration_depth > 4 && !shared.booking && !shared.pondering &&
         !search_options.annotating;
}

// The target is reached. A search whose value is falling gets more time to find a way out.
bool IsOvertimeOver(std::int64_t elapsed, bool may_stop) {
  const std::int64_t target = shared.time_target;
  const int value = shared.root_value;
  const int drop = shared.last_root_value - value;
  const bool has_failed_low = shared.root_moves.front().Is(kFailedLow);

  // An iteration that has not finished its first move has nothing to lose.
  if (value == shared.root_alpha && !has_failed_low && CountRootMoves(kSearched) == 1) return true;

  const bool is_falling = (drop > 24 || has_failed_low) && (value <= 350 || drop > 50);
  if (!is_falling) return may_stop || elapsed > 2 * target;

  const bool can_afford_more = elapsed + 5 * kSecond < shared.own_time_left;
  if (can_afford_more && 2 * elapsed < 5 * target) return false;
  if ((drop <= 67 && !has_failed_low) || value > 550) return may_stop;
  return !can_afford_more || elapsed >= 7 * target;
}

// The target, or the hard limit when that comes first, as it may once the target has been moved on. A ponder search
// never stops on time.
int TimeToPlanFor(int elapsed) {
  if (shared.pondering) return shared.time_target;
  return std::min(shared.time_target, shared.time_hard_limit - elapsed);
}

}  // namespace

bool IsSearchTimeUp(const SearchTree& tree, std::uint64_t nodes, bool is_between_moves) {
  if (search_options.search_nodes != 0 && nodes >= static_cast<std::uint64_t>(search_options.search_nodes)) return true;
  if (IsOnlyMoveKnown()) return true;
  if (shared.iteration_depth <= 2) return false;

  const int elapsed = Elapsed();
  PrintRootStatusWhenDue(tree, nodes, elapsed);
  if (shared.pondering || search_options.analyze_mode) return false;
  if (elapsed > shared.time_hard_limit) return true;
  if (shared.fixed_search_time != 0) return elapsed >= shared.time_target;
  if (shared.easy_move && shared.time_target > kSecond && elapsed >= shared.time_target / 3) return true;
  return elapsed >= shared.time_target && IsOvertimeOver(elapsed, is_between_moves || CountRootMoves(kSearched) == 1);
}

bool HeedInputAndClock(const SearchTree& tree, std::uint64_t nodes, int ply) {
  if (search_hooks.is_input_pending()) {
    ParkHelpers();
    search_hooks.service_input(ply);
    ReleaseHelpers();
  }
  const std::scoped_lock hold(shared.root_lock);
  if (IsSearchTimeUp(tree, nodes, false)) {
    StopOnTime();
    return true;
  }
  // The nearer the hard limit, the closer together the looks.
  if (search_options.search_nodes == 0) SpaceTimeChecks(nodes, Elapsed());
  return false;
}

void SpaceTimeChecks(std::uint64_t nodes, int elapsed) {
  constexpr std::int64_t kSlowestSpeed = 50'000;
  constexpr std::int64_t kWidestSpacing = 3'000'000;
  std::int64_t spacing = static_cast<std::int64_t>(shared.nps) / ThreadCount();
  if (search_options.search_nodes != 0) {
    spacing = search_options.search_nodes - static_cast<std::int64_t>(nodes);
  } else if (search_options.analyze_mode) {
    spacing = std::min(spacing, kSlowestSpeed);
  } else {
    const int time = TimeToPlanFor(elapsed);
    const int checks_per_second = time > 3 * kSecond ? 1 : time > kSecond ? 10 : time > kSecond / 2 ? 20 : 100;
    spacing = std::max(spacing, kSlowestSpeed) / checks_per_second;
  }
  shared.nodes_between_time_checks = static_cast<int>(std::min(spacing, kWidestSpacing));

  // The countdown that a slow think has left behind could cost a fast one its whole time.
  if (search_options.search_nodes == 0) {
    shared.time_check_countdown = std::min(shared.time_check_countdown, shared.nodes_between_time_checks);
  }
}

}  // namespace pellik
