#include "driver/play/search_input.h"

#include <deque>

#include "driver/console/command.h"
#include "driver/console/input.h"
#include "driver/console/modes.h"
#include "driver/game/game.h"
#include "driver/play/status.h"
#include "engine/moves/notation.h"
#include "engine/search/clock.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

std::deque<std::string> deferred_lines;

bool WouldPonderForEver() { return search_options.search_depth == 0 && search_options.search_nodes == 0; }

// A script's lines wait for the search to end. But pondering and analysis do not end on time, so they give way when
// nothing else will end them, or when they have had the time of a move.
bool IsListening() {
  return IsInputLive() || (shared.pondering && (WouldPonderForEver() || Elapsed() > shared.time_target));
}

void Interrupt() {
  search_events.interrupted = true;
  shared.abort_search = true;
}

void InterruptFor(const std::string& line) {
  deferred_lines.push_back(line);
  Interrupt();
}

void TurnPonderingIntoThinking() {
  ++think_memory.predicted;
  search_events.predicted_move_made = true;
  shared.pondering = false;
  shared.thinking = true;
  shared.clock_start = ReadCentiseconds();
  PrintAndLog(kGeneral, "predicted move made.\n");
}

void ServeOpponentMove(const Command& command) {
  const std::string text = command.Word(0);
  if (text == "SP") return StopOnTime();  // "stop pondering": the result so far is kept
  if (RefuseUnknownCommand(text)) return;
  // A pass is never the move pondered on.
  if (IsProtocolPass(text)) {
    if (!RefusePassInCheck(text)) InterruptFor(command.line);
    return;
  }
  const Move move = ParseMoveSilently(GamePosition(), text);
  if (!move) return PrintAndLog(kAlways, "Illegal move: %s\n", text.c_str());
  if (move == game.ponder_move) return TurnPonderingIntoThinking();
  InterruptFor(command.line);
}

void ServeCommand(const Command& command) {
  const bool was_over = game.game_over;
  shared.move_number -= search_events.move_number_lead;
  const CommandResult result = ExecuteCommand(command.line);
  shared.move_number += search_events.move_number_lead;

  if (search_events.quit_requested) return Interrupt();
  // A game that has ended, by a draw agreed, a resignation or the front end's result, leaves nothing to search for.
  if (game.game_over && !was_over && !search_options.analyze_mode) return Interrupt();
  if (result == CommandResult::kDone) return;
  if (result == CommandResult::kStopSearch || search_options.analyze_mode) return InterruptFor(command.line);
  if (result == CommandResult::kNotACommand) {
    if (shared.pondering) return ServeOpponentMove(command);
    // A move is not taken while the engine thinks; a front end also hears of a command that the engine lacks.
    PrintAndLog(kAlways, "unrecognized/illegal command: %s\n", command.Word(0).c_str());
    RefuseUnknownCommand(command.Word(0));
    return;
  }
  if (shared.pondering) return InterruptFor(command.line);
  PrintAndLog(kGeneral, "command not legal now.\n");
}

void ServeLine(const Command& command, int ply) {
  const std::string word = command.Word(0);
  if (word.empty()) return PrintAndLog(kGeneral, "ok.\n");
  if (word == ".") return PrintSearchStatus(ply);

  const int number = shared.move_number - search_events.move_number_lead;
  PrintAndLog(kGeneral, "%s(%d): %s\n", SideName(shared.side_to_move), number, command.line.c_str());
  if (word == "?") {
    if (shared.thinking) StopOnTime();
  } else if (search_options.analyze_mode && MatchCommandWord("back", word)) {
    InterruptFor(command.line);  // before "b" can be taken for "batch"
  } else {
    ServeCommand(command);
  }
}

}  // namespace

bool IsInputPending() {
  if (search_events.interrupted) return true;
  if (IsListening() && PeekInput() == Waiting::kLine) return true;
  return (shared.pondering || shared.puzzling) && PeekInput() == Waiting::kEndOfInput;
}

void ServiceInputWhileSearching(int ply) {
  // A think that follows a search among book moves has started with its flags cleared, and must be stopped again.
  if (search_events.interrupted || shared.puzzling) return Interrupt();
  while (!search_events.interrupted && IsInputPending()) {
    const std::optional<std::string> line = ReadLine();
    if (!line) return Interrupt();
    ServeLine(Command(*line, kBlanks), ply);
  }
}

bool IsInputAheadOfPondering() {
  const Waiting waiting = PeekInput();
  return HasDeferredLine() || waiting == Waiting::kEndOfInput ||
         (waiting == Waiting::kLine && (IsInputLive() || WouldPonderForEver()));
}

std::optional<std::string> TakeDeferredLine() {
  if (deferred_lines.empty()) return std::nullopt;
  std::string line = std::move(deferred_lines.front());
  deferred_lines.pop_front();
  return line;
}

bool HasDeferredLine() { return !deferred_lines.empty(); }

void AnswerPings() {
  for (const int number : ping_pending) PrintAndLog(kAlways, "pong %d\n", number);
  ping_pending.clear();
}

}  // namespace pellik
