#include "driver/console/input.h"

#include <array>
#include <deque>
#include <utility>

#include "driver/console/modes.h"
#include "engine/search/report.h"
#include "platform/console.h"

namespace pellik {
namespace {

constexpr std::size_t kChunkSize = 512;
constexpr int kMostCommandFiles = 32;

std::deque<std::string> pending_input;  // complete lines
std::string partial_line;               // of standard input
bool standard_input_ended = false;
bool standard_input_failed = false;

struct CommandFiles {
  std::deque<File> queue;
  int opened = 0;  // since standard input was last read
  bool resumes_standard_input = false;
} command_files;

// Some files of commands circulate with a zero byte at the end of each line.
void Tidy(std::string& line) {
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
  standard_input_ended = count.value_or(0) == 0;
  for (const char character : std::span(chunk).first(count.value_or(0))) {
    if (character == '\n') {
      AddLine(std::exchange(partial_line, {}));
    } else if (partial_line.size() < kLongestTextLine) {
      partial_line += character;
    }
  }
  if (standard_input_ended && !partial_line.empty()) AddLine(std::exchange(partial_line, {}));
}

void ReadFromCommandFiles() {
  while (pending_input.empty() && !command_files.queue.empty()) {
    if (std::optional<std::string> line = command_files.queue.front().ReadLine()) {
      return AddLine(std::move(*line));
    }
    command_files.queue.pop_front();
  }
  if (command_files.queue.empty() && command_files.resumes_standard_input) CloseCommandFiles();
}

Waiting LookForLine(bool may_block) {
  ReadFromCommandFiles();
  if (pending_input.empty() && IsReadingCommandFile()) return Waiting::kEndOfInput;
  while (pending_input.empty() && !standard_input_ended && (may_block || IsStandardInputWaiting())) FillInputBuffer();
  if (!pending_input.empty()) return Waiting::kLine;
  return standard_input_ended ? Waiting::kEndOfInput : Waiting::kNothing;
}

}  // namespace

std::optional<std::string> ReadLine() {
  if (LookForLine(true) != Waiting::kLine) return std::nullopt;
  std::string line = std::move(pending_input.front());
  pending_input.pop_front();
  return line;
}

Waiting PeekInput() { return LookForLine(false); }

bool IsInputLive() { return !modes.batch && (modes.xboard || report_options.ics || IsStandardInputTerminal()); }

bool HasInputFailed() { return standard_input_failed; }

bool QueueCommandFile(File file) {
  if (command_files.opened == kMostCommandFiles) return false;
  ++command_files.opened;
  command_files.queue.push_back(std::move(file));
  command_files.resumes_standard_input = false;
  return true;
}

bool IsReadingCommandFile() { return command_files.opened > 0; }

std::optional<std::string> ReadCommandFileLine() {
  ReadFromCommandFiles();
  return IsReadingCommandFile() ? ReadLine() : std::nullopt;
}

void CloseCommandFiles() { command_files = {}; }

void ResumeStandardInputAfterFiles() { command_files.resumes_standard_input = true; }

void DiscardPendingInput() { pending_input.clear(); }

std::optional<std::string> ReadFileLine(File& file) {
  std::optional<std::string> line = file.ReadLine();
  if (line) Tidy(*line);
  return line;
}

}  // namespace pellik
