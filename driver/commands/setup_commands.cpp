/*
 * Replaces the position of the current game and writes it out again. Text in FEN goes to LoadFen,
 * whether it was typed or found in a file, while flipping and flopping go through ReplacePosition.
 * Commands that carry a FEN or a file path are split into words again first, because slashes
 * belong to both.
 */
#include "driver/commands/setup_commands.h"

#include "driver/console/input.h"
#include "driver/console/save.h"
#include "driver/game/game.h"
#include "driver/game/setup.h"
#include "engine/board/fen.h"
#include "engine/board/setup.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// What the engine expected belonged to the old position, so it is forgotten as soon as the new one
// is set.
void ReplacePosition(const FullPosition& full) {
  SetGamePosition(full);
  ForgetExpectations();
}

// Reads on to the next line that begins with `word` and holds `text`.
std::optional<Command> SeekLine(File& file, std::string_view word, std::string_view text) {
  // Starts from where the last read stopped and consumes the line it returns, so two calls in a
  // row find lines in file order.
  while (const std::optional<std::string> line = ReadFileLine(file)) {
    if (Command command(*line, kKeepSlashes); command.Word(0) == word && HasText(*line, text)) return command;
  }
  return std::nullopt;
}

}  // namespace

void SetBoard(const Command& command) { LoadFen(command.SplitAgain(kKeepSlashes).WordsFrom(1)); }

// The line is a FEN with no command word before it, so there is no first word to skip as in
// SetBoard.
void SetBareFen(const Command& command) { LoadFen(command.args); }

void SavePosition(const Command& command) {
  const std::string path = command.SplitAgain(kKeepPaths).Word(1);
  const std::string fen = FormatFen(GamePosition());
  // "*" writes no file and makes the present position the game's initial one. Otherwise the text
  // is a setboard command, so it can be read back as input; with a path an "exit" line follows it,
  // and without one the line is left out.
  if (path == "*") {
    game.initial_fen = fen;
  } else if (SaveOrShow(path, Format("setboard %s\n%s", fen.c_str(), path.empty() ? "" : "exit\n"))) {
    Print("FEN save complete.\n");
  }
}

void FlipBoard() { ReplacePosition(Flip(GamePosition())); }

void FlopBoard() { ReplacePosition(Flop(GamePosition())); }

void LoadTitledPosition(const Command& command) {
  const Command words = command.SplitAgain(kKeepPaths);
  if (words.Lacks(2, "usage:  load <filename> <title>\n")) return;
  File file(words.Word(1), FileMode::kRead);
  if (!file) return Print("file does not exist.\n");
  // Takes the first title line that holds the text, and ends without a message when there is none.
  if (!SeekLine(file, "title", words.Word(2))) return;
  // Reads on from the title, so this is the next setboard line below it, even if another title
  // stands between.
  if (const std::optional<Command> set_up = SeekLine(file, "setboard", "")) SetBoard(*set_up);
}

CommandResult SetUpWild(const Command& command) {
  if (command.Lacks(1, "usage:  wild <value>\n")) return CommandResult::kDone;
  // Runs as a setboard command, and its result is handed back to the caller. Ranks run from the
  // eighth down, with the empty squares at their ends left out: Black has a king on e8 and pawns
  // on f7, g7 and h7, White a king on d1 and pawns on a2, b2 and c2, and White is to move.
  if (command.Number(1) == 7) return ExecuteCommand("setboard 4k/5ppp/////PPP/3K/ w");
  Print("sorry, only wild7 implemented at present\n");
  return CommandResult::kDone;
}

}  // namespace pellik
