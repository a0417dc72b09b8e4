/*
 * Turns the words of a command into the time control, the two clocks and the limits of a search,
 * which are kept in shared and search_options. Durations in shared count hundredths of a second,
 * so the handlers scale minutes and seconds to that unit, while the clock times of a front end
 * arrive in it. SetTournamentControl and SetLevel both end in StartTimeControl, which refills both
 * clocks, so a command that sets a clock has to come after them. A line that is answered with its
 * usage text changes nothing, because the arguments are checked before the first store.
 */
#include "driver/commands/time_commands.h"

#include <cmath>
#include <utility>

#include "driver/commands/memory_commands.h"
#include "driver/console/input.h"
#include "driver/console/modes.h"
#include "driver/game/claims.h"
#include "driver/game/game.h"
#include "engine/moves/notation.h"
#include "engine/search/clock.h"
#include "engine/search/report.h"
#include "engine/state/number_text.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// The number of moves that stands for all that are left.
constexpr int kWholeGame = 1000;

// The 64-bit count makes the product 64 bits wide as well, so a large number of minutes does not
// overflow an int before AsDuration has seen it.
int Duration(std::int64_t count, int unit) { return AsDuration(count * unit); }

// Bounds the number from above only. A caller that needs at least 1 checks that itself, and
// SetLevel relies on 0 coming through, since there it means the whole game.
int MoveCount(int number) { return std::min(number, kLastMoveNumber); }

// "1:30" is 90, in whatever unit the last group has.
int ParseTimeString(const std::string& text) {
  // For "1:30" the colon moves the 1 into total and clears group, the digits then build 30, and
  // the result is 1 * 60 + 30 = 90. The caller's unit makes that 90 minutes for a clock and 90
  // seconds for the operator time.
  int total = 0;
  int group = 0;
  for (const char character : text) {
    if (character >= '0' && character <= '9') {
      group = AsDuration(std::int64_t{group} * 10 + (character - '0'));
    } else if (character == ':') {
      total = AsDuration(std::int64_t{total} * 60 + std::exchange(group, 0));
    } else {
      PrintAndLog(kAlways, "illegal character in time, please re-enter\n");
    }
  }
  return AsDuration(std::int64_t{total} * 60 + group);
}

// A front end's base time: "5" or "0:20".
int ParseMinutesAndSeconds(const std::string& text) {
  // "5" has no colon and gives 5 * 60 + 0 = 300 seconds; "0:20" gives 0 * 60 + 20 = 20. The lower
  // bound of 0 keeps a sign after the colon from taking time off the minutes.
  const std::size_t colon = text.find(':');
  const int seconds = colon == std::string::npos ? 0 : std::max(ParseInt(text.substr(colon + 1)), 0);
  return Duration(std::int64_t{ParseInt(text)} * 60 + seconds, kSecond);
}

// One stage of a time control: so many moves in so much time, the time already in clock units.
// Sudden death has no move count, so moves is then kWholeGame.
struct Control {
  int moves;
  int time;
};

// Starts the control from its beginning: both sides get the full primary time and the whole
// primary move count is still to be played. The callers look after what differs between them, the
// surplus in one and the fixed search time in the other.
void StartTimeControl(Control primary, Control secondary, SuddenDeath sudden_death, int increment) {
  shared.moves_to_control = shared.primary_moves = primary.moves;
  shared.own_time_left = shared.opponent_time_left = shared.primary_time = primary.time;
  shared.secondary_moves = secondary.moves;
  shared.secondary_time = secondary.time;
  shared.sudden_death = sudden_death;
  shared.increment = increment;
  PrintTimeControl(false);
}

void LogClock(int time, const char* owner) {
  Log("time remaining: %s (%s).\n", FormatClockTimePadded(time).c_str(), owner);
}

void PrintMovesToControl() {
  if (shared.sudden_death == SuddenDeath::kNow) return PrintAndLog(kGeneral, "Sudden-death time control in effect\n");
  PrintAndLog(kGeneral, "%d moves to next time control (Pellik)\n", shared.moves_to_control);
}

// "time 40 120 sd 30 5": each control is a number of moves or "sd", and its minutes; then the increment in seconds.
void SetTournamentControl(const Command& command) {
  const std::size_t count = command.ArgumentCount();
  const auto is_sudden_death = [&](std::size_t index) { return command.Word(index) == "sd"; };
  // Reads the pair of words that begins at index, a move count or "sd" and then the minutes.
  const auto control = [&](std::size_t index) {
    return Control{is_sudden_death(index) ? kWholeGame : MoveCount(command.Number(index)),
                   Duration(command.Number(index + 1), kMinute)};
  };
  // Applies when fewer than two arguments are given: plain "time" means 60 moves in 30 minutes,
  // and "time sd" the whole game in 30 minutes.
  const Control usual = {is_sudden_death(1) ? kWholeGame : 60, 30 * kMinute};
  const Control primary = count >= 2 ? control(1) : usual;
  const Control secondary = count >= 4 ? control(3) : primary;
  const int increment = Duration(command.Number(5), kSecond);
  // Missing words read as 0, so an absent increment passes, while a move count of 0 is refused.
  // Everything is tested before StartTimeControl, so a bad line leaves the running control alone.
  if (std::min(primary.moves, secondary.moves) < 1 || std::min({primary.time, secondary.time, increment}) < 0) {
    return Print("usage:  time <moves|sd> <minutes> [<moves|sd> <minutes> [<increment>]]\n");
  }

  SuddenDeath sudden_death = is_sudden_death(1) ? SuddenDeath::kNow : SuddenDeath::kNever;
  // In "time 40 120 sd 30 5" word 3 is "sd", so 40 moves in 120 minutes are followed by the rest
  // of the game in 30, with 5 seconds added per move.
  if (count >= 4 && is_sudden_death(3)) sudden_death = SuddenDeath::kAfterControl;
  StartTimeControl(primary, secondary, sudden_death, increment);
  // The surplus is a sixth of the primary time, so 120 minutes give 20. A surplus chosen by
  // SetSurplus is overwritten here and has to be set again after a new control.
  shared.time_surplus = primary.time / 6;
}

// A value out of range becomes 0 and not the nearest limit: with a limit of 500, 600 gives 0.
int WithinOrZero(int value, int most, const char* name) {
  if (value >= 0 && value <= most) return value;
  PrintAndLog(kAlways, "ERROR, %s must be >= 0 and <= %d\n", name, most);
  return 0;
}

// Off until SetFlagClaim turns it on; SetOpponentTime consults it when a new opponent's clock
// comes in.
bool claims_flag = false;

}  // namespace

void PrintTimeControl(bool with_seconds) {
  const auto print_moves_in_time = [](int moves, int time, const char* which, bool seconds) {
    // Seconds are what is left beyond whole minutes, so 90 seconds print as 1 minute and 30
    // seconds. The temporary string from Format lives until the whole call ends, which keeps its
    // c_str() valid.
    PrintAndLog(kGeneral, "%d moves/%d minutes %s%s time control\n", moves, time / kMinute,
                seconds ? Format("%d seconds ", time / kSecond % 60).c_str() : "", which);
  };
  switch (shared.sudden_death) {
    case SuddenDeath::kNever:
      print_moves_in_time(shared.primary_moves, shared.primary_time, "primary", with_seconds);
      print_moves_in_time(shared.secondary_moves, shared.secondary_time, "secondary", with_seconds);
      break;
    // Only the minutes are printed for a sudden-death stage, since its move count is the
    // placeholder kWholeGame.
    case SuddenDeath::kNow:
      PrintAndLog(kGeneral, " game/%d minutes primary time control\n", shared.primary_time / kMinute);
      break;
    case SuddenDeath::kAfterControl:
      print_moves_in_time(shared.primary_moves, shared.primary_time, "primary", false);
      PrintAndLog(kGeneral, "game/%d minutes secondary time control\n", shared.secondary_time / kMinute);
      break;
  }
  if (shared.increment != 0) PrintAndLog(kGeneral, "increment %d seconds.\n", shared.increment / kSecond);
}

// A front end gives the increment in seconds, which may have a fraction: "level 0 0:10 0.1". It sends either a clock
// or a fixed time per move, so the later of "level" and "st" decides.
void SetLevel(const Command& command) {
  if (command.LacksCounts(3, "usage:  level <nmoves> <stime> <inc>\n")) return;
  const int moves = MoveCount(command.Number(1));
  const Control control = {moves == 0 ? kWholeGame : moves, ParseMinutesAndSeconds(command.Word(2))};
  // Rounding matters because a decimal fraction is rarely exact in binary: a product that falls
  // just short of 29 must still become 29 hundredths.
  const int increment = AsDuration(std::llround(ParseFraction(command.Word(3)) * kSecond));
  // 0 means that no fixed time per move is in force. Without this an earlier "st" would outlast
  // the new clock.
  shared.fixed_search_time = 0;
  StartTimeControl(control, control, moves == 0 ? SuddenDeath::kNow : SuddenDeath::kNever, increment);
  AdaptHashSizes();
}

// The word has two meanings. At the console it sets a time control and is refused during a search;
// under a front end it carries the engine's remaining time in hundredths of a second and is
// accepted in mid-search too. That is why the refusal is decided here, after the mode is known.
CommandResult SetTime(const Command& command) {
  if (!modes.xboard && !report_options.ics) {
    if (IsSearching()) return CommandResult::kRefusedWhileSearching;
    SetTournamentControl(command);
  } else if (command.ArgumentCount() > 0) {
    shared.own_time_left = AsDuration(command.Number(1));
    // The clock is logged only when the time target is at least a second, which keeps these lines
    // out of the log in very fast play.
    if (shared.time_target >= kSecond) LogClock(shared.own_time_left, "pellik");
  }
  return CommandResult::kDone;
}

void SetOpponentTime(const Command& command) {
  if (command.Lacks(1, "usage:  otime <time(unit=.01 secs))>\n")) return;
  shared.opponent_time_left = AsDuration(command.Number(1));
  game.is_opponent_clock_given = true;
  if (shared.time_target >= kSecond) LogClock(shared.opponent_time_left, "opponent");
  // The clock just stored is tested, so a forfeit is claimed as soon as the opponent is reported
  // with a hundredth of a second or less. The line names the engine's side as winner and the other
  // as the one out of time.
  if (claims_flag && modes.xboard && shared.opponent_time_left <= 1) {
    PrintAndLog(kGeneral, "%s {%s ran out of time}\n", ResultOfWin(shared.engine_side),
                SideName(Opponent(shared.engine_side)));
  }
}

void SetTimeLeft(const Command& command) {
  if (command.Lacks(2, "usage:  timeleft <wtime> <btime>\n")) return;
  // The user types White's time first, but the pair is filled with Black's first, so the two words
  // change places. With the engine as White, "timeleft 300 240" gives it 300 seconds and the
  // opponent 240.
  const BySide<int> clocks = {Duration(command.Number(2), kSecond), Duration(command.Number(1), kSecond)};
  shared.own_time_left = clocks[shared.engine_side];
  shared.opponent_time_left = clocks[Opponent(shared.engine_side)];
  LogClock(shared.own_time_left, "pellik");
  LogClock(shared.opponent_time_left, "opponent");
}

// Each argument is optional, and without any the command just reports. "clock 1:30 45" gives the
// engine 90 minutes and the opponent 45.
void SetClocks(const Command& command) {
  if (command.ArgumentCount() > 0) shared.own_time_left = Duration(ParseTimeString(command.Word(1)), kMinute);
  // An operator time as large as the clock would leave nothing to think with, so it is dropped.
  // The test also runs when no new time was given.
  if (shared.own_time_left <= shared.operator_time) {
    PrintAndLog(kAlways,
                "ERROR:  remaining time less than operator time\n"
                "ERROR:  resetting operator time to 0:00.\n"
                "ERROR:  use \"operator n\" command to correct.\n");
    shared.operator_time = 0;
  }
  if (command.ArgumentCount() > 1) shared.opponent_time_left = Duration(ParseTimeString(command.Word(2)), kMinute);
  PrintAndLog(kGeneral, "time remaining %s (Pellik)  %s (opponent).\n",
              FormatHoursMinutes(shared.own_time_left).c_str(), FormatHoursMinutes(shared.opponent_time_left).c_str());
  PrintMovesToControl();
}

void ResumeTimeControl(const Command& command) {
  constexpr const char* kUsage = "usage:  settc <moves> <ctime> <otime>\n";
  if (command.Lacks(3, kUsage)) return;
  // The count has to be tested before the first store, so that a refused line does not leave half
  // of a control behind.
  if (command.Number(1) < 1) return Print(kUsage);
  shared.moves_to_control = MoveCount(command.Number(1));
  game.moves_only_recorded = {};  // the count given is the count from here
  shared.own_time_left = Duration(ParseTimeString(command.Word(2)), kMinute);
  shared.opponent_time_left = Duration(ParseTimeString(command.Word(3)), kMinute);
  PrintAndLog(kGeneral, "time remaining: %s (pellik).\ntime remaining: %s (opponent).\n",
              FormatClockTimePadded(shared.own_time_left).c_str(),
              FormatClockTimePadded(shared.opponent_time_left).c_str());
  PrintMovesToControl();
}

void SetSearchTime(const Command& command) {
  if (command.LacksCounts(1, "usage:  st <time>\n")) return;
  // "st 0.5" stores 50. "st 0" stores the same 0 by which SetLevel cancels a fixed time.
  shared.fixed_search_time = AsDuration(static_cast<std::int64_t>(ParseFraction(command.Word(1)) * kSecond));
  PrintAndLog(kGeneral, "search time set to %.2f.\n", shared.fixed_search_time / 100.0);
}

void SetSearchDepth(const Command& command) {
  // Two command words lead here, and the usage line shown is that of the word typed.
  if (command.LacksCounts(1, command.Word(0) == "depth" ? "usage:  depth <n>\n" : "usage:  sd <depth>\n")) return;
  search_options.search_depth = command.Number(1);
  PrintAndLog(kGeneral, "search depth set to %d.\n", search_options.search_depth);
}

void SetSearchNodes(const Command& command) {
  if (command.LacksCounts(1, "usage:  sn <nodes>\n")) return;
  search_options.search_nodes = command.Number(1);
  // Pondering goes off with any count, and this command does not turn it on again.
  search_options.ponder = false;
  PrintAndLog(kGeneral, "search nodes set to %d.\n", search_options.search_nodes);
}

// A move of the side that is not to move is meant for the search after the opponent's move.
void SetSearchMove(const Command& command) {
  if (command.Lacks(1, "usage:  search <move>\n")) return;
  // A local copy of the position, so that changing the side to move below does not touch the game.
  FullPosition full = GamePosition();
  Move move = ParseMoveText(full, command.MoveText());
  // A side in check cannot pass: the other side would be to move with a king to capture. The en
  // passant square is cleared because that right belonged to the side whose turn is skipped.
  if (!move && !IsInCheck(full)) {
    full.wtm = Opponent(full.wtm);
    full.state.ep_square = kNoEnPassant;
    move = ParseMoveText(full, command.MoveText());
  }
  // Stored even when nothing could be parsed, so an illegal move also removes the one set before.
  search_options.search_move = move;
  if (!move) Print("illegal move.\n");
}

void SetMoveNumber(const Command& command) {
  if (command.LacksCounts(1, "usage:  mn <number>\n")) return;
  // Numbers are first brought into the range from 1 to kLastMoveNumber; RenumberGame may still
  // refuse one that is too low for the moves already played.
  if (!RenumberGame(std::max(MoveCount(command.Number(1)), 1))) {
    return PrintAndLog(kAlways, "ERROR.  the move number can not go below %d until the moves played are taken back.\n",
                       LowestMoveNumber());
  }
  PrintAndLog(kGeneral, "move number set to %d\n", shared.move_number);
}

void SetOperatorTime(const Command& command) {
  if (command.Lacks(1, "usage:  operator <seconds>\n")) return;
  // "operator 1:30" reserves 90 seconds. SetClocks sets this back to 0 if the engine's clock is no
  // larger.
  shared.operator_time = Duration(ParseTimeString(command.Word(1)), kSecond);
  PrintAndLog(kGeneral, "reserving %d seconds per move for operator overhead.\n", shared.operator_time / kSecond);
}

void SetSurplus(const Command& command) {
  // A negative number counts as 0; with no argument, or more than one, the present surplus is only
  // shown.
  if (command.ArgumentCount() == 1) shared.time_surplus = Duration(std::max(command.Number(1), 0), kMinute);
  PrintAndLog(kGeneral, "time surplus set to %s.\n", FormatClockTimePadded(shared.time_surplus).c_str());
}

void SetTimeAfterBook(const Command& command) {
  if (command.Lacks(2, "usage:  timebook <percentage> <move span>\n")) return;
  // Each number is judged on its own: "timebook 600 20" reports the factor and stores 0 for it,
  // but keeps the span of 20.
  shared.timebook_factor = WithinOrZero(command.Number(1), 500, "factor");
  shared.timebook_span = WithinOrZero(command.Number(2), 30, "span");
}

void SetUsage(const Command& command) {
  if (command.Lacks(1, "usage:  usage <percentage>\n")) return;
  // Out-of-range values are clamped without an error, so "usage 80" is stored and reported as 50.
  search_options.usage = std::clamp(command.Number(1), -50, 50);
  PrintAndLog(kGeneral, "time usage up front set to %d percent increase/(-)decrease.\n", search_options.usage);
}

void SetFlagClaim(const Command& command) {
  if (command.Lacks(1, "usage:  flag on|off\n")) return;
  // Any word but "on" or "off" keeps the setting, and the line below then reports it unchanged.
  claims_flag = command.Switch().value_or(claims_flag);
  PrintAndLog(kGeneral, "%s time forfeits\n", claims_flag ? "end game on" : "ignore");
}

// Plays the clocks through move by move, with times that the user types.
void TryTimeControl() {
  for (int used = 0; used >= 0;) {
    // Has to run before the answer is read, since an answer of 0 charges the time target as it
    // stands after this call.
    AllocateMoveTime(ThinkKind::kNormal);
    Print("time used? ");
    const std::optional<std::string> line = ReadLine();
    // The end of the input leaves the loop before anything is charged for this move.
    if (!line) return;
    used = ParseInt(*line) == 0 ? shared.time_target : AsDuration(ParseInt(*line));
    ChargeClockAfterMove(used, Player::kOpponent);
    // Both sides are charged the same time, and the clocks and the move number are those of the
    // actual game, which therefore stay changed afterwards.
    ChargeClockAfterMove(used, Player::kEngine);
    ExecuteCommand("clock");
    RenumberGame(shared.move_number + 1);
  }
}

}  // namespace pellik
