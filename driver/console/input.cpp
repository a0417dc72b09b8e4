/*
 * Keeps up to one line ready for each open command file, and a queue of finished lines for
 * standard input. LookForLine does the reading and answers what is there; TakeLine then removes
 * the line, and may only follow a kLine answer. Since a line that was looked at stays stored,
 * PeekInput can be called repeatedly before ReadLine without losing input. Command files are asked
 * first, so standard input is not touched while one of them has lines left.
 */
#include "driver/console/input.h"

#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "driver/console/modes.h"
#include "engine/search/report.h"
#include "platform/console.h"

namespace pellik {
namespace {

constexpr std::size_t kChunkSize = 512;
constexpr std::size_t kMostCommandFiles = 32;

std::deque<std::string> pending_input;  // complete lines
std::string partial_line;               // of standard input
bool standard_input_ended = false;
bool standard_input_failed = false;

struct CommandFile {
  File file;
  std::optional<std::string> next_line{};  // read, and not yet taken
};

std::vector<CommandFile> command_files;  // the top at the back

// Some files of commands circulate with a zero byte at the end of each line.
void Tidy(std::string& line) {
  // The cut at the zero byte comes first, so a carriage return behind it is gone already: "go\0\r"
  // becomes "go", while "go\r" becomes "go " with a blank.
  if (const std::size_t end = line.find('\0'); end != std::string::npos) line.resize(end);
  if (const std::size_t at = line.find('\r'); at != std::string::npos) line[at] = ' ';
}

void AddLine(std::string line) {
  Tidy(line);
  pending_input.push_back(std::move(line));
}

void FillInputBuffer() {
  std::array<char, kChunkSize> chunk;
  const std::optional<std::size_t> count = ReadStandardInput(chunk);
  standard_input_failed = !count;
  // A failed read counts as the end too, which stops the loop in LookForLine;
  // standard_input_failed tells the two apart.
  standard_input_ended = count.value_or(0) == 0;
  for (const char character : std::span(chunk).first(count.value_or(0))) {
    if (character == '\n') {
      AddLine(std::exchange(partial_line, {}));
    } else if (partial_line.size() < kLongestTextLine) {
      // What exceeds the limit is dropped, but the line still runs on to its line feed, so its
      // tail does not turn up as a command of its own.
      partial_line += character;
    }
  }
  if (standard_input_ended && !partial_line.empty()) AddLine(std::exchange(partial_line, {}));
}

// A file that has run out gives way to the input that named it, as if it had ended with "exit".
void CloseFilesThatHaveRunOut() {
  while (!command_files.empty()) {
    CommandFile& top = command_files.back();
    // A line kept from an earlier look must not be read over, or it would be lost.
    if (!top.next_line) top.next_line = ReadFileLine(top.file);
    if (top.next_line) return;
    command_files.pop_back();
  }
}

Waiting LookForLine(bool may_block) {
  CloseFilesThatHaveRunOut();
  if (!command_files.empty()) return Waiting::kLine;
  while (pending_input.empty() && !standard_input_ended && (may_block || IsStandardInputWaiting())) FillInputBuffer();
  // Lines still queued are served before the end of input is reported.
  if (!pending_input.empty()) return Waiting::kLine;
  return standard_input_ended ? Waiting::kEndOfInput : Waiting::kNothing;
}

// Once LookForLine has found it.
std::string TakeLine() {
  std::string line;
  if (!command_files.empty()) {
    line = std::move(*command_files.back().next_line);
    command_files.back().next_line.reset();
  } else {
    line = std::move(pending_input.front());
    pending_input.pop_front();
  }
  return line;
}

}  // namespace

std::optional<std::string> ReadLine() {
  if (LookForLine(true) != Waiting::kLine) return std::nullopt;
  return TakeLine();
}

Waiting PeekInput() { return LookForLine(false); }

bool IsInputLive() { return !modes.batch && (modes.xboard || report_options.ics || IsStandardInputTerminal()); }

bool IsInputTyped() { return IsStandardInputTerminal() && !IsReadingCommandFile(); }

bool HasInputFailed() { return standard_input_failed; }

bool PushCommandFile(File file) {
  if (command_files.size() == kMostCommandFiles) return false;
  command_files.push_back({std::move(file)});
  return true;
}

// Stays true while a file's last line is being carried out: the file leaves the stack at the next
// look, not when the line is taken.
bool IsReadingCommandFile() { return !command_files.empty(); }

std::optional<std::string> ReadCommandFileLine() {
  CloseFilesThatHaveRunOut();
  if (!IsReadingCommandFile()) return std::nullopt;
  return TakeLine();
}

void ExitInput() {
  if (IsReadingCommandFile()) return command_files.pop_back();
  DiscardPendingInput();
}

void CloseCommandFiles() { command_files.clear(); }

void DiscardPendingInput() { pending_input.clear(); }

std::optional<std::string> ReadFileLine(File& file) {
  std::optional<std::string> line = file.ReadLine();
  if (line) Tidy(*line);
  return line;
}

}  // namespace pellik
