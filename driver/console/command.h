// The command interpreter. Every setting is a command, so the command line, the rc file, personality files, the console
// and the front end all speak through ExecuteCommand. It runs on the main thread, also in the middle of a search.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/board/square.h"
#include "engine/board/words.h"
#include "platform/file.h"

namespace pellik {

enum class CommandResult {
  kThinkNow = -1,
  kNotACommand = 0,  // it may be a move
  kDone = 1,
  kRefusedWhileSearching = 2,
  kStopSearch = 3,  // during a search: nothing is done yet, and the line is to be executed again once it has ended
};

// The delimiters by which a line is split, beside the usual ones of ExecuteCommand.
inline constexpr std::string_view kBlanks = " \t;";
inline constexpr std::string_view kKeepSlashes = " \t;=";
inline constexpr std::string_view kKeepPaths = " \t=";

struct Command {
  std::string line;
  Words args;  // the command word is args[0]

  Command(std::string_view text, std::string_view delimiters) : line(text), args(SplitTokens(text, delimiters)) {}

  Command SplitAgain(std::string_view delimiters) const { return {line, delimiters}; }

  std::size_t ArgumentCount() const { return args.empty() ? 0 : args.size() - 1; }
  // A missing word reads as empty, or as 0.
  std::string Word(std::size_t index) const { return index < args.size() ? args[index] : ""; }
  int Number(std::size_t index) const { return ParseInt(Word(index)); }
  // The first argument as a move, which the "=" of a promotion has cut in two.
  std::string MoveText() const { return Word(1) + (PieceOfLetter(Word(2)[0]) != kNoPiece ? Word(2) : ""); }
  std::span<const std::string> WordsFrom(std::size_t index) const {
    return std::span(args).subspan(std::min(index, args.size()));
  }

  // The first argument as "on" or "off".
  std::optional<bool> Switch() const {
    return Word(1) == "on" || Word(1) == "off" ? std::optional(Word(1) == "on") : std::nullopt;
  }

  // Sets the flag by it, or else prints the usage line.
  void SetSwitch(bool& flag, const char* usage) const;

  // True, after printing the usage line, when there are fewer arguments than that.
  bool Lacks(std::size_t arguments, const char* usage) const;
  // The same, and also when one of those arguments is a negative number.
  bool LacksCounts(std::size_t arguments, const char* usage) const;
};

enum class Match {
  kExact,
  kPrefix,      // the word or any leading part of it
  kEditPrefix,  // the same, but not "ed", which is a pawn's capture
  kSecondWord,
  kFen,  // a first word with more than three slashes
};

enum class WhileSearching { kActs, kRefused, kStops };

struct CommandRow {
  std::string_view word;
  Match match;
  WhileSearching while_searching;
  // A handler without a result answers kDone.
  std::variant<void (*)(), void (*)(const Command&), CommandResult (*)(const Command&)> handler;
};

// The first row that matches a line decides. Set at start-up.
inline std::span<const CommandRow> command_table;

// The row that would execute the line, if any.
const CommandRow* FindCommand(std::string_view command_line);

CommandResult ExecuteCommand(std::string_view command_line);

// Under a front end a word that is no command, and is not even written as a move, is a command that the engine lacks.
// It is answered as such, since an illegal move would be taken for the refusal of the front end's last move. True after
// that answer.
bool RefuseUnknownCommand(const std::string& word);

// The protocol's null move, which a front end sends when a side passes on its board. At the console it is no move.
bool IsProtocolPass(std::string_view word);

inline constexpr std::size_t kLongestCommand = 511;

// True, after an error, for a line that is longer than any command, and is therefore ignored whole.
bool RefuseIfTooLong(std::string_view line);

// Hands the lines of a file of commands to `execute` for as long as that answers true; a line that is too long for a
// command is refused instead, but not a comment. Files that load each other without end are all given up, with an
// error.
void ExecuteCommandFile(File& file, const std::function<bool(const std::string&)>& execute);

void ReportEndlessCommandFiles();

}  // namespace pellik
