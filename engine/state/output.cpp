/*
 * Formats messages and passes them to standard output, the log file or both. Show also remembers
 * whether its last text ended a line, which BeginFreshLine relies on.
 */
#include "engine/state/output.h"

#include <cstdio>

namespace pellik {
namespace {

std::atomic<bool> is_line_open = false;

void Show(const std::string& text) {
  // Empty text leaves the state of the line as it was, and back() needs at least one character.
  if (text.empty()) return;
  is_line_open = text.back() != '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void Record(const std::string& text) {
  if (!log_file) return;
  log_file.Write(text);
  log_file.Flush();
}

bool IsFastGame() { return shared.time_target < kSecond && shared.own_time_left <= kMinute; }

}  // namespace

void PrintAndLog(unsigned message_class, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string text = FormatArguments(format, arguments);
  va_end(arguments);
  if (IsDisplayed(message_class)) Show(text);
  // The log does not depend on the display mask, so a hidden message can still be recorded. The
  // class must equal kAlways; sharing a bit is not enough.
  if (message_class == kAlways || !IsFastGame()) Record(text);
}

void Print(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  Show(FormatArguments(format, arguments));
  va_end(arguments);
}

void BeginFreshLine() {
  if (is_line_open) Show("\n");
}

void Log(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  Record(FormatArguments(format, arguments));
  va_end(arguments);
}

}  // namespace pellik
