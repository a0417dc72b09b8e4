/*
 * Finds the table row for a line and runs its handler. ExecuteCommand splits the line, skips
 * blanks and comments, refuses overlong lines, hands "!" lines to the shell and only then searches
 * command_table, whose first match decides. Command files come in through ExecuteCommandFile,
 * which passes each line to a callback that may open further files.
 */
#include "driver/console/command.h"

#include <algorithm>

#include "driver/console/input.h"
#include "driver/console/modes.h"
#include "engine/moves/notation.h"
#include "engine/state/output.h"
#include "platform/shell.h"

namespace pellik {
namespace {

constexpr int kDeepestCommandFile = 16;

// A slash separates words too ("time 40/120"), except in a FEN and in the name of a book to be built.
Command SplitForDispatch(std::string_view line) {
  // The ranks of a FEN are divided by seven slashes, so a line with that many is kept whole, while
  // "time 40/120" becomes three words.
  Command whole(line, kKeepSlashes);
  if (std::ranges::count(line, '/') >= 7 || whole.Word(1) == "create") return whole;
  return {line, " \t;=/"};
}

// Needs at least one word, which FindRow makes sure of.
bool Matches(const CommandRow& row, const Command& command) {
  const std::string& word = command.args.front();
  switch (row.match) {
    case Match::kExact: return word == row.word;
    case Match::kPrefix: return MatchCommandWord(row.word, word);
    case Match::kEditPrefix: return MatchCommandWord(row.word, word) && word != "ed";
    case Match::kSecondWord: return command.Word(1) == row.word;
    // The first word can contain slashes only if SplitForDispatch kept them in the line.
    case Match::kFen: return std::ranges::count(word, '/') > 3;
  }
  return false;
}

const CommandRow* FindRow(const Command& command) {
  if (command.args.empty()) return nullptr;
  const auto row = std::ranges::find_if(command_table, [&](const CommandRow& each) { return Matches(each, command); });
  return row == command_table.end() ? nullptr : &*row;
}

// An empty line, or a comment: there is nothing to execute, however long it is.
bool SaysNothing(const Command& command) { return command.args.empty() || command.args.front().starts_with('#'); }

// Has one overload for each handler type in CommandRow, as std::visit requires; a new type of
// handler needs one here too.
struct HandlerCall {
  const Command& command;

  CommandResult operator()(CommandResult (*handler)(const Command&)) const { return handler(command); }
  CommandResult operator()(void (*handler)(const Command&)) const {
    handler(command);
    return CommandResult::kDone;
  }
  CommandResult operator()(void (*handler)()) const {
    handler();
    return CommandResult::kDone;
  }
};

}  // namespace

void Command::SetSwitch(bool& flag, const char* usage) const {
  if (!Switch()) Print("%s", usage);
  // Without "on" or "off" the flag keeps its value.
  flag = Switch().value_or(flag);
}

bool Command::Lacks(std::size_t arguments, const char* usage) const {
  if (ArgumentCount() >= arguments) return false;
  Print("%s", usage);
  return true;
}

bool Command::LacksCounts(std::size_t arguments, const char* usage) const {
  if (Lacks(arguments, usage)) return true;
  const auto is_negative = [](const std::string& word) { return ParseFraction(word) < 0; };
  // Taking the first words is valid because Lacks has shown that there are enough. Zero passes,
  // and "-0.5" is caught since fractions are read.
  if (std::ranges::none_of(WordsFrom(1).first(arguments), is_negative)) return false;
  Print("%s", usage);
  return true;
}

bool RefuseIfTooLong(std::string_view line) {
  if (line.size() <= kLongestCommand) return false;
  PrintAndLog(kAlways, "ERROR.  line of more than %zu characters ignored\n", kLongestCommand);
  return true;
}

const CommandRow* FindCommand(std::string_view command_line) { return FindRow(SplitForDispatch(command_line)); }

CommandResult ExecuteCommand(std::string_view command_line) {
  const Command command = SplitForDispatch(command_line);
  // Comes before the length test so that a long comment raises no error.
  if (SaysNothing(command)) return CommandResult::kDone;
  if (RefuseIfTooLong(command_line)) return CommandResult::kDone;
  if (command_line.starts_with('!')) {
    if (!modes.xboard) RunShellCommand(command.line.substr(1));
    return CommandResult::kDone;
  }

  const CommandRow* const row = FindRow(command);
  if (row == nullptr) return CommandResult::kNotACommand;
  // Both answers are given before the handler runs, so the command has had no effect yet.
  if (IsSearching() && row->while_searching == WhileSearching::kRefused) return CommandResult::kRefusedWhileSearching;
  if (IsSearching() && row->while_searching == WhileSearching::kStops) return CommandResult::kStopSearch;
  return std::visit(HandlerCall{command}, row->handler);
}

bool RefuseUnknownCommand(const std::string& word) {
  if (!modes.xboard || IsWrittenAsMove(word) || IsProtocolPass(word)) return false;
  PrintAndLog(kAlways, "Error (unknown command): %s\n", word.c_str());
  return true;
}

bool IsProtocolPass(std::string_view word) { return modes.xboard && word == "@@@@"; }

void ExecuteCommandFile(File& file, const std::function<bool(const std::string&)>& execute) {
  // Shared by all nested calls, which arise when a line that is executed loads another file.
  static int depth = 0;
  static bool is_giving_up = false;
  if (++depth > kDeepestCommandFile) {
    ReportEndlessCommandFiles();
    // Makes every level stop reading, so a file that loads itself gives one error at the 17th
    // level. Otherwise each outer level would read on and nest again.
    is_giving_up = true;
  }
  while (!is_giving_up) {
    const std::optional<std::string> line = ReadFileLine(file);
    if (!line) break;
    // Only this line is skipped; the rest of the file is still executed.
    if (!SaysNothing(SplitForDispatch(*line)) && RefuseIfTooLong(*line)) continue;
    if (!execute(*line)) break;
  }
  // The outermost call clears the flag, so the next command file starts afresh.
  if (--depth == 0) is_giving_up = false;
}

void ReportEndlessCommandFiles() { PrintAndLog(kAlways, "ERROR.  command files are nested too deeply\n"); }

}  // namespace pellik
