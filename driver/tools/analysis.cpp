/*
 * Alternates between analysing the current position and applying one command or move to the game,
 * until "exit" or the end of input. Input that stops the search is deferred by the search's input
 * handling, and NextCommand takes it up before reading anything new. Moves, passes and take-backs
 * change the game itself, so the next round analyses the new position.
 */
#include "driver/tools/analysis.h"

#include <utility>

#include "driver/console/command.h"
#include "driver/console/game_files.h"
#include "driver/console/input.h"
#include "driver/console/modes.h"
#include "driver/game/game.h"
#include "driver/game/setup.h"
#include "driver/play/search_input.h"
#include "driver/play/thinking.h"
#include "engine/board/fen.h"
#include "engine/board/position.h"
#include "engine/moves/notation.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// The line that has stopped the search, or else the next one.
std::optional<Command> NextCommand() {
  while (true) {
    if (!modes.xboard) Print("analyze.%s", MoveLabel().c_str());
    if (const std::optional<std::string> line = TakeDeferredLine()) return Command(*line, kBlanks);
    const std::optional<std::string> line = ReadLine();
    if (!line) return std::nullopt;
    PrintAndLog(kGeneral, "%s\n", line->c_str());
    // A "timeleft" line is dropped and the loop reads on, so clock messages do not restart the
    // analysis.
    if (Command command(*line, kBlanks); !HasText(command.Word(0), "timeleft")) return command;
  }
}

void TakeBack(const Command& command) {
  // Plain "back" takes back one half-move and "back 3" three; a negative count becomes 0.
  const int count = command.ArgumentCount() == 0 ? 1 : command.Number(1);
  ResetGame(HalfMovesBefore(std::max(count, 0)));
}

// The front end's null move: the side to move passes, which it may not do in check.
void EnterPass(const Command& command) {
  if (IsInCheck(GamePosition())) return Print("illegal move: %s\n", command.line.c_str());
  PrintAndLog(kGeneral, "%s%s\n", MoveLabel().c_str(), std::string(kPass).c_str());
  MakeGamePass();
  think_memory.last_mate_value = 0;
}

void EnterMove(const Command& command) {
  // Refusals come first, so that a word the engine does not know is not reported as an illegal
  // move.
  if (RefuseUnknownCommand(command.Word(0)) || RefuseMoveWithoutPosition(command.Word(0))) return;
  if (IsProtocolPass(command.Word(0))) return EnterPass(command);
  const Move move = ParseMoveSilently(GamePosition(), command.Word(0));
  if (!move) return Print("illegal move: %s\n", command.line.c_str());
  // The text and the move label describe the position before the move, so both must be produced
  // before MakeGameMove.
  const std::string san = FormatSan(GamePosition(), move);
  PrintAndLog(kGeneral, "%s%s\n", MoveLabel().c_str(), san.c_str());
  Speak(san);
  MakeGameMove(move);
  // The mate value was found for the position just left.
  think_memory.last_mate_value = 0;
  Log("%s", DrawBoardAscii(GamePosition().position).c_str());
}

}  // namespace

void RunAnalyzeMode() {
  // An analyze command executed from inside the loop gets here again and returns at once, leaving
  // the outer loop in charge.
  if (std::exchange(modes.analyzing, true)) return;
  // Switched off only for the analysis; the caller's setting is put back after the loop.
  const bool swindle = std::exchange(search_options.swindle, false);
  if (!modes.xboard) shared.display_mask |= kTimeClass | kChangesClass | kVariationClass;
  Print("Analyze Mode: type \"exit\" to terminate.\n");

  while (true) {
    AnswerPings();
    ForgetExpectations();
    if (Analyse().book_move) shared.moves_out_of_book = 0;
    // A deferred command may already have been tried during the search without being completed; it
    // is executed again below, now that the search has ended.
    const std::optional<Command> command = NextCommand();
    if (!command || command->Word(0) == "exit") break;
    // Tested before ExecuteCommand, as in ServeLine, so that "b" is not taken for "batch".
    if (MatchCommandWord("back", command->Word(0))) {
      TakeBack(*command);
    } else if (ExecuteCommand(command->line) == CommandResult::kNotACommand) {
      EnterMove(*command);
    }
  }

  modes.analyzing = false;
  search_options.swindle = swindle;
  Print("analyze complete.\n");
}

}  // namespace pellik
