/*
 * Carries out the commands for the log, the directories and the command files, and starts the end
 * of the program. Most of them split their line again with kKeepPaths, so that a path arrives as
 * one word, and then change state that other parts read, such as directories and books.book_path.
 * The stack of command files is fed by TakeInputFromFile and left through ExitCommandFile.
 */
#include "driver/commands/file_commands.h"

#include <deque>

#include "book/book_files.h"
#include "driver/console/game_files.h"
#include "driver/console/input.h"
#include "driver/console/modes.h"
#include "driver/console/save.h"
#include "driver/game/game.h"
#include "driver/play/search_input.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// The log is read from its start, since the number of its lines is not known beforehand. The deque
// lets go of its oldest line as soon as it holds more than count, so memory depends on count and
// not on the length of the log. With count 2 and the lines a, b and c, adding c drops a.
void CopyEndOfLog(int count, const std::string& destination) {
  File log(LogFileName(), FileMode::kRead);
  if (!log) return Print("ERROR.  there is no log file\n");
  std::deque<std::string> last_lines;
  while (std::optional<std::string> line = log.ReadLine()) {
    last_lines.push_back(std::move(*line));
    if (std::ssize(last_lines) > count) last_lines.pop_front();
  }
  std::string text;
  for (const std::string& line : last_lines) text += line + "\n";
  SaveOrShow(destination, text);
}

// A list of directories may stand in parentheses.
std::optional<std::string> ParseDirectory(const std::string& value) {
  // A value without "(" is used as it stands. Otherwise the text is cut at the first ")" and loses
  // its first character, so "(a:b)" becomes "a:b". The "(" must therefore stand first.
  if (!HasText(value, "(")) return value;
  if (HasText(value, ")")) return value.substr(0, value.find(')')).erase(0, 1);
  PrintAndLog(kAlways, "ERROR multiple paths must be enclosed in ( and )\n");
  return std::nullopt;
}

// Without its files the next game could not start, so a bad directory is turned down while there is a good one.
void SetLogPath(const std::string& directory) {
  if (AreGameFilesOpen() && !CanHoldGameFiles(directory)) {
    return PrintAndLog(kAlways, "ERROR.  unable to write to directory %s\n", directory.c_str());
  }
  directories.log_path = directory;
}

}  // namespace

// A word that begins with a digit picks the log's number, and other words go on to CopyEndOfLog.
// front() needs a word that is not empty, so the check for an argument comes first.
void ControlLog(const Command& command) {
  const Command words = command.SplitAgain(kKeepPaths);
  if (words.Lacks(1, "usage:  log on|off|n [filename]\n")) return;
  const std::string word = words.Word(1);
  if (word == "on") {
    if (!OpenGameFiles()) Print("ERROR, unable to open game history file\n");
  } else if (word == "off") {
    RemoveLogFile();
  } else if (word.front() >= '0' && word.front() <= '9') {
    ChooseFirstLogNumber(ParseInt(word));
  } else {
    CopyEndOfLog(ParseInt(word), words.Word(2));
  }
}

// One handler serves four commands, told apart by word 0.
void SetDirectory(const Command& command) {
  const Command words = command.SplitAgain(kKeepPaths);
  const std::string word = words.Word(0);
  if (log_file && (MatchCommandWord("logpath", word) || MatchCommandWord("bookpath", word))) {
    PrintAndLog(kAlways, "ERROR -- this must be used on command line only\n");
  }
  if (words.Lacks(1, "usage:  bookpath|perspath|logpath|tbpath <path>\n")) return;
  const std::optional<std::string> directory = ParseDirectory(words.Word(1));
  if (!directory) return;
  if (word == "bookpath") books.book_path = *directory;
  if (word == "logpath") SetLogPath(*directory);
  if (word == "tbpath") directories.tb_path = *directory;
  // The comparison holds when ParseDirectory has taken nothing off, so a list in parentheses is
  // not accepted here: PersonalityPath puts this path and a file's name together, which works for
  // a single directory.
  if (word == "perspath" && directory == words.Word(1)) directories.personality_path = *directory;
}

void TakeInputFromFile(const Command& command) {
  const Command words = command.SplitAgain(kKeepPaths);
  if (words.Lacks(1, "usage:  input <filename>\n")) return;
  File file(words.Word(1), FileMode::kRead);
  if (!file) return Print("file does not exist.\n");
  // The open file is handed over to the stack of command files. If that refuses it, the command
  // files are closed after the report, so that a file that calls itself does not go on reading.
  if (PushCommandFile(std::move(file))) return;
  ReportEndlessCommandFiles();
  CloseCommandFiles();
}

CommandResult ExitCommandFile(const Command& /*command*/) {
  // During analysis the word is handed back as no command, and this test comes before the one for
  // quiet mode.
  if (modes.analyzing) return CommandResult::kNotACommand;
  // A personality file ends by itself, and has no say over the lines that wait behind its command.
  if (modes.quiet) return CommandResult::kDone;
  ExitInput();
  PrintAndLog(kGeneral, "\n");
  return CommandResult::kDone;
}

// The threads of a running search are brought home first.
void Quit() {
  // While a search runs, the request is merely noted in quit_requested, and the shutdown is left
  // to the code that reads it.
  if (!IsSearching()) ShutDown();
  search_events.quit_requested = true;
}

}  // namespace pellik
