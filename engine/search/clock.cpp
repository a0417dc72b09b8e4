/*
 * Turns the state of the clocks into a target and a hard limit for the coming move, and keeps both
 * clocks as moves are made. AllocateMoveTime takes a first allotment from the time control, scales
 * it by the options and the situation, and leaves the result in the shared block.
 * ChargeClockAfterMove updates that same block, so the next allotment starts from the new clock
 * and move count. Sums are done in 64 bits and limited to what a clock can show when they are
 * stored.
 */
#include "engine/search/clock.h"

#include "engine/state/number_text.h"
#include "engine/state/options.h"
#include "engine/state/output.h"
#include "platform/clock.h"

namespace pellik {
namespace {

// Wide enough for a clock times a number of moves.
using Time = std::int64_t;

struct Allotment {
  Time target = 0;
  Time hard_limit = 0;
  Time surplus = 0;  // the time in hand beyond an even share for each move
  Time extra = 0;    // the part of the target that is given for having just left the book
};

// The reserve shrinks as the control comes nearer. What is left after it can be negative on a
// nearly empty clock.
Time OperatorReserve() { return Time{shared.operator_time} * shared.moves_to_control; }
Time UsableTime() { return shared.own_time_left - OperatorReserve(); }

Time TargetForSuddenDeath() {
  const bool ponder = search_options.ponder;
  // Ten minutes, 60000 hundredths, give 1714 without pondering and 2068 with it.
  if (shared.increment == 0) return shared.own_time_left / (ponder ? 29 : 35);
  if (shared.own_time_left < 3 * kSecond) return shared.increment / 2;
  if (shared.own_time_left < 6 * kSecond) return shared.increment;
  return shared.increment + UsableTime() / (ponder ? 23 : 28);
}

// Divides by moves_to_control, which must be above zero; CountMoveToControl refills it from
// secondary_moves.
Allotment AllotForMovesInTime() {
  const Time moves = shared.moves_to_control;
  const Time share = shared.move_number <= shared.primary_moves
                         ? (shared.primary_time - OperatorReserve()) / shared.primary_moves
                         : (shared.secondary_time - OperatorReserve()) / shared.secondary_moves;
  const Time surplus = std::max<Time>(UsableTime() - moves * share, 0);
  const Time spread = (UsableTime() + moves * shared.increment) / moves;
  // With a share of 6000, 20 moves to go, 150000 usable and no increment, the surplus is 30000 and
  // the spread 7500. If that surplus reaches time_surplus, the doubled share of 12000 is cut to
  // 7500; if not, the target stays 6000.
  return {.target = std::min(surplus < shared.time_surplus ? share : 2 * share, spread), .surplus = surplus};
}

Allotment AllotByControl() {
  Allotment time =
      shared.sudden_death == SuddenDeath::kNow ? Allotment{.target = TargetForSuddenDeath()} : AllotForMovesInTime();
  if (shared.increment > 2 * kSecond && shared.moves_out_of_book < 2) time.target = time.target * 12 / 10;
  if (time.target <= 0) time.target = 5;
  // The smallest of three caps. With 60000 on the clock, a target of 1714, no surplus and no
  // reserve they are 30000, 11998 and 16714, so 11998 holds.
  time.hard_limit =
      std::min({Time{shared.own_time_left} / 2, 7 * time.target, time.surplus / 2 + UsableTime() / 4 + time.target});
  return time;
}

// The bonus fades with each move out of book. With a span of 10 and a factor of 100 it is 110% of
// the target at first and 20% after nine moves.
Time ExtraAfterBook(Time target) {
  const int moves_to_favour = shared.timebook_span - shared.moves_out_of_book;
  if (moves_to_favour <= 0) return 0;
  return shared.timebook_factor * target * (moves_to_favour + 1) / shared.timebook_span / 100;
}

// A person who is far ahead on the clock may try to win on time.
Time HurryWhenBehind(Time target) {
  struct Lag {
    float ratio;
    int divisor;
  };
  // Largest ratio first, because the loop stops at the first match. An opponent with five times
  // the engine's time matches 4.0, so the target is divided by 12.
  constexpr Lag kLags[] = {{32.0F, 96}, {16.0F, 48}, {8.0F, 24}, {4.0F, 12}, {2.0F, 6}, {1.5F, 3}};
  const int own = shared.own_time_left;
  for (const auto [ratio, divisor] : kLags) {
    if (static_cast<float>(shared.opponent_time_left) > static_cast<float>(own) * ratio) {
      target /= divisor;
      PrintAndLog(kGeneral, "pellik is behind %4.1f on time, reducing by 1/%d.\n", ratio, divisor);
      break;
    }
  }
  // This cut comes on top of the one above: 15 seconds against 65 gives a twelfth, then a quarter
  // of that.
  if (shared.increment != 0 || own >= shared.opponent_time_left || own >= 30 * kSecond) return target;
  return own >= 20 * kSecond ? target / 2 : own >= 10 * kSecond ? target / 4 : 1;
}

void PrintTimeLine(const Allotment& time) {
  const auto text = [](Time duration) { return FormatClockTime(AsDuration(duration)); };
  std::string line = "              ";
  if (shared.sudden_death == SuddenDeath::kNever) {
    line += Format("time surplus %s  ", FormatClockTimePadded(AsDuration(time.surplus)).c_str());
  }
  line += Format("time limit %s (+%s) (%s)", text(time.target).c_str(), text(time.extra).c_str(),
                 text(time.hard_limit).c_str());
  if (search_options.usage != 0) line += Format("/(%d)", search_options.usage);
  PrintAndLog(kGeneral, "%s%s\n", line.c_str(), shared.easy_move ? " [easy move]" : "");
}

void AddTime(int& clock, int time) { clock = AsDuration(Time{clock} + time); }

// Runs for the engine's moves only, yet credits both clocks when the control is reached.
void CountMoveToControl() {
  if (--shared.moves_to_control > 0) return;
  if (shared.sudden_death == SuddenDeath::kAfterControl) shared.sudden_death = SuddenDeath::kNow;
  AddTime(shared.own_time_left, shared.secondary_time);
  AddTime(shared.opponent_time_left, shared.secondary_time);
  shared.moves_to_control = shared.secondary_moves;
  PrintAndLog(kAlways, "time control reached\n");
}

}  // namespace

TimeReading ReadCentiseconds() { return ReadTickCount() / 10; }

void AllocateMoveTime(ThinkKind kind) {
  Allotment time = AllotByControl();
  time.target = time.target * (100 + search_options.usage) / 100;
  if (!search_options.ponder) time.target = 3 * time.target / 4;
  // Taken from the target as already scaled by usage and pondering, and kept apart so that it can
  // be printed.
  time.extra = ExtraAfterBook(time.target);
  time.target += time.extra;
  if (!search_options.tournament_mode && !shared.computer_opponent) time.target = HurryWhenBehind(time.target);

  // Replaces all the scaling above, but a puzzle or booking search still gets just a tenth of it.
  if (shared.fixed_search_time != 0) time.target = time.hard_limit = shared.fixed_search_time;
  if (kind == ThinkKind::kPuzzle || shared.booking) {
    time.target /= 10;
    time.hard_limit = 3 * time.target;
  }
  if (shared.sudden_death == SuddenDeath::kNever && shared.fixed_search_time == 0) {
    time.target = std::min(time.target, 3 * Time{shared.primary_time} / shared.primary_moves);
  }

  shared.time_target = AsDuration(std::max<Time>(time.target, 1));
  shared.time_hard_limit = AsDuration(time.hard_limit);
  if (kind != ThinkKind::kPuzzle) PrintTimeLine(time);
  // Such a short target also drops the usage percentage for later moves.
  if (time.target < 2) search_options.usage = 0;
}

void ChargeClockAfterMove(int used, Player player) {
  int& clock = player == Player::kEngine ? shared.own_time_left : shared.opponent_time_left;
  // No more is taken than the clock holds, so a long think leaves zero. The increment comes last
  // and is added even then.
  AddTime(clock, -std::min(used, clock));
  if (player == Player::kEngine) CountMoveToControl();
  AddTime(clock, shared.increment);
}

}  // namespace pellik
