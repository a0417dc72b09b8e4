#include "driver/console/game_files.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>

#include "engine/search/threads.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

constexpr int kLargestChosenNumber = 999'999;
constexpr int kRecordSize = 10;

int next_log_number = 0;  // 0 until there have been files, or a number has been chosen
int chosen_log_number = 0;
std::string log_file_name;
std::string history_file_name;
File history_file;
int history_file_records = 0;
std::map<int, std::string> history;

// The half-moves between the end of the file and this one get blank records, so that the file stays a text.
void CopyToHistoryFile(int half_move, const std::string& word) {
  const int first = std::min(half_move, history_file_records);
  if (!history_file || !history_file.Seek(std::uint64_t{kRecordSize} * first)) return;
  for (int blank = first; blank < half_move; ++blank) history_file.Print("%*s\n", kRecordSize - 1, "");
  history_file.Print("%*s\n", kRecordSize - 1, word.c_str());
  history_file.Flush();
  history_file_records = std::max(history_file_records, half_move + 1);
}

// Creating the log file is what takes the number: it is made only where no file has its name, so that two engines
// that start together in one directory cannot both get it. False when the number belongs to someone else.
bool ClaimLogNumber(int number) {
  log_file_name = Format("%s/log.%03d", directories.log_path.c_str(), number);
  history_file_name = Format("%s/game.%03d", directories.log_path.c_str(), number);
  if (number == chosen_log_number) {
    RemoveFile(history_file_name);  // an engine that still has it open keeps a file of its own
    history_file = File(history_file_name, FileMode::kCreate);
    log_file = File(log_file_name, FileMode::kCreate);
    return true;
  }
  if (FileExists(history_file_name)) return false;
  File log(log_file_name, FileMode::kCreateNew);
  if (!log && FileExists(log_file_name)) return false;
  history_file = File(history_file_name, FileMode::kCreateNew);
  if (!history_file && FileExists(history_file_name)) {
    if (log) {
      log = {};
      RemoveFile(log_file_name);
    }
    return false;
  }
  log_file = std::move(log);  // a directory that takes no log can still take the history
  return true;
}

int FindNextLogNumber() {
  int number = std::max(next_log_number, 1);
  while (!ClaimLogNumber(number)) ++number;
  return number;
}

}  // namespace

void ChooseFirstLogNumber(int number) {
  if (next_log_number == 0) next_log_number = chosen_log_number = std::min(number, kLargestChosenNumber);
}

bool OpenGameFiles() {
  history_file = {};
  history_file_records = 0;
  next_log_number = FindNextLogNumber() + 1;
  for (const auto& [half_move, word] : history) CopyToHistoryFile(half_move, word);
  return AreGameFilesOpen();
}

void CloseGameFiles() {
  log_file = {};
  history_file = {};
  history.clear();
}

bool AreGameFilesOpen() { return static_cast<bool>(history_file); }

bool CanHoldGameFiles(const std::string& directory) {
  const std::string trial = directory + "/game.trial";
  if (!File(trial, FileMode::kCreateNew)) return FileExists(trial);
  RemoveFile(trial);
  return true;
}

const std::string& LogFileName() { return log_file_name; }

void RemoveLogFile() {
  if (!log_file) return;
  log_file = {};
  RemoveFile(log_file_name);
}

void WriteHistory(int half_move, std::string_view word) { CopyToHistoryFile(half_move, history[half_move] = word); }

std::optional<std::string> ReadHistory(int half_move) {
  const auto entry = history.find(half_move);
  if (entry == history.end()) return std::nullopt;
  return entry->second;
}

std::optional<int> NextRecordedHalfMove(int half_move) {
  const auto entry = history.lower_bound(half_move);
  if (entry == history.end()) return std::nullopt;
  return entry->first;
}

std::optional<int> LastRecordedHalfMoveBefore(int half_move) {
  const auto entry = history.lower_bound(half_move);
  if (entry == history.begin()) return std::nullopt;
  return std::prev(entry)->first;
}

void EraseHistoryFrom(int first) {
  const auto begin = history.lower_bound(first);
  for (auto entry = begin; entry != history.end(); ++entry) CopyToHistoryFile(entry->first, "");
  history.erase(begin, history.end());
}

// A file of blank records, where words were erased, is emptied too.
void ClearHistory() {
  if (history.empty() && history_file_records == 0) return;
  history.clear();
  history_file_records = 0;
  if (history_file) history_file = File(history_file_name, FileMode::kCreate);
}

void Terminate(int exit_code) {
  EndHelperThreads();
  std::exit(exit_code);
}

}  // namespace pellik
