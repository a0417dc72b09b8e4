/*
 * Checks how thinking time is allotted, charged, spent and polled. Each test writes the shared
 * clock fields and options directly, calls into the clock code and reads the outcome from the
 * return value or the same shared state, so what a function reads must be set before the call.
 * Elapsed time is passed in or made by moving the start of the search into the past, not by
 * waiting.
 */
#include "engine/search/clock.h"

#include "engine/search/hooks.h"
#include "engine/search/stop_test.h"
#include "engine/state/options.h"
#include "tests/support/engine_fixture.h"

namespace pellik {
namespace {

using ClockTest = EngineFixture;

TEST_F(ClockTest, AllotsTimeByTheControlAndTheClocks) {
  struct Case {
    SuddenDeath sudden_death;
    int own, opponent, increment;
    bool ponder;
    int target, hard_limit;
  };
  // The kNever rows are easy to follow: 6000 over 40 moves gives 150, and the hard limit of 1050
  // is seven times that. With nothing left the target is still 5, though the hard limit is 0.
  constexpr Case kCases[] = {
      {SuddenDeath::kNow, 500, 500, 100, true, 100, 225},      {SuddenDeath::kNow, 250, 250, 100, true, 50, 112},
      {SuddenDeath::kNow, 60000, 60000, 0, true, 2068, 14476}, {SuddenDeath::kNow, 60000, 60000, 0, false, 1285, 11998},
      {SuddenDeath::kNow, 2900, 5900, 0, true, 8, 700},        {SuddenDeath::kNow, 900, 1000, 0, true, 1, 217},
      {SuddenDeath::kNever, 6000, 6000, 0, true, 150, 1050},   {SuddenDeath::kNever, 0, 0, 0, true, 5, 0},
  };
  shared.primary_moves = shared.moves_to_control = 40;
  shared.primary_time = 6000;
  for (const Case& given : kCases) {
    shared.sudden_death = given.sudden_death;
    shared.own_time_left = given.own;
    shared.opponent_time_left = given.opponent;
    shared.increment = given.increment;
    search_options.ponder = given.ponder;
    OutputOf([] { AllocateMoveTime(ThinkKind::kNormal); });
    EXPECT_EQ(std::pair(shared.time_target, shared.time_hard_limit), std::pair(given.target, given.hard_limit));
  }
}

TEST_F(ClockTest, ReachingTheControlFillsBothClocks) {
  shared.own_time_left = shared.opponent_time_left = 100;
  shared.increment = 7;
  shared.moves_to_control = 1;
  shared.sudden_death = SuddenDeath::kAfterControl;
  // The move costs 500 with 100 left. The missing 400 is not carried into the new period, and the
  // opponent keeps its 100 without an increment.
  EXPECT_EQ(OutputOf([] { ChargeClockAfterMove(500, Player::kEngine); }), "time control reached\n");
  EXPECT_EQ(shared.own_time_left, shared.secondary_time + 7);
  EXPECT_EQ(shared.opponent_time_left, shared.secondary_time + 100);
  EXPECT_EQ(shared.sudden_death, SuddenDeath::kNow);
}

TEST_F(ClockTest, AFallingValueBuysTimeUpToTheHardLimit) {
  struct Case {
    int elapsed_minutes, value;
    bool is_between_moves, stops;
  };
  // At value 0 the search stops between moves at 11 minutes, but goes on in the middle of a move
  // and stops there at 21. A value of -30 still goes on at 21, and -100 at 26. At 61 the hard
  // limit ends even that.
  constexpr Case kCases[] = {{9, 0, true, false},     {11, 0, true, true},    {11, 0, false, false},
                             {21, 0, false, true},    {21, -30, true, false}, {26, -30, true, true},
                             {26, -100, true, false}, {61, -100, false, true}};
  shared.time_target = 10 * kMinute;
  shared.time_hard_limit = 60 * kMinute;
  shared.own_time_left = 600 * kMinute;
  shared.iteration_depth = 9;
  shared.root_alpha = -200;
  shared.root_moves.assign(3, {kNoMove, kSearched});
  for (const Case& given : kCases) {
    shared.search_start = ReadCentiseconds() - given.elapsed_minutes * kMinute;
    shared.root_value = given.value;
    EXPECT_EQ(IsSearchTimeUp(RootTree(), 0, given.is_between_moves), given.stops) << given.elapsed_minutes;
  }
}

TEST_F(ClockTest, TheClockIsLookedAtMoreOftenAsTheHardLimitNears) {
  struct Case {
    int elapsed;
    bool pondering;
    int spacing;
  };
  // A million nodes a second, a target of 4 seconds and a hard limit of 10. The time is given, not read, so that a
  // stall of the machine cannot move a row into the next band.
  constexpr Case kCases[] = {{0, false, 1'000'000}, {800, false, 100'000}, {920, false, 50'000},
                             {960, false, 10'000},  {1100, false, 10'000}, {960, true, 1'000'000}};
  search_options.search_nodes = 0;
  shared.max_threads = 1;
  shared.time_target = 4 * kSecond;
  shared.time_hard_limit = 10 * kSecond;
  for (const Case& given : kCases) {
    shared.nps = 1'000'000;
    shared.pondering = given.pondering;
    // At 800 two seconds are left and the spacing is 100,000 nodes; at 960 it is 10,000, and it
    // shrinks no further past the limit.
    SpaceTimeChecks(0, given.elapsed);
    EXPECT_EQ(shared.nodes_between_time_checks, given.spacing) << given.elapsed;
  }
  shared.pondering = false;

  // A look at the clock that lets the search go on spaces the next ones anew. Two seconds before the hard limit the
  // spacing holds for a whole second either way.
  search_hooks = {};
  shared.iteration_depth = 1;  // too soon to stop
  // Differs from the value expected below, so the check fails unless the spacing is worked out
  // anew.
  shared.nodes_between_time_checks = 1'000'000;
  shared.search_start = ReadCentiseconds() - 800;
  EXPECT_FALSE(HeedInputAndClock(RootTree(), 0, kRootPly));
  EXPECT_EQ(shared.nodes_between_time_checks, 100'000);
}

}  // namespace
}  // namespace pellik
