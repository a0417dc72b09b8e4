#include "platform/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace pellik {
namespace {

constexpr WORD kWhiteOnBlack = 0x07;
constexpr WORD kBlackOnBrightWhite = 0xF0;
constexpr std::size_t kReadAheadSize = 4096;

// The console keeps the rest of a line that did not fit the buffer, and no event tells of it.
bool console_line_unfinished = false;

HANDLE StandardInput() { return GetStdHandle(STD_INPUT_HANDLE); }

// Shift, Escape or a key coming up begin no line, and a read would wait for one while the engine's clock runs.
bool BeginsLine(const INPUT_RECORD& event) {
  if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) return false;
  const WCHAR character = event.Event.KeyEvent.uChar.UnicodeChar;
  return character >= L' ' || character == L'\r' || character == L'\n';
}

// The keyboard-hit test. Events that begin no line are dropped, so that they do not hide those behind them.
bool IsKeyWaiting() {
  INPUT_RECORD event{};
  DWORD count = 0;
  while (PeekConsoleInputW(StandardInput(), &event, 1, &count)) {
    if (count == 0) return false;
    if (BeginsLine(event)) return true;
    ReadConsoleInputW(StandardInput(), &event, 1, &count);
  }
  return true;  // the console has gone, as the read will report
}

// Peeking fails on a pipe whose writer has gone and on a file. Neither keeps a read waiting.
bool IsRedirectedInputWaiting() {
  DWORD bytes = 0;
  return !PeekNamedPipe(StandardInput(), nullptr, 0, nullptr, &bytes, nullptr) || bytes != 0;
}

// Wine makes a pipe of the host's, which is what a front end on Linux hands over, into one that refuses to be peeked
// into. Its writer cannot write nothing, so an empty read from it is the end. Settled before anything is read.
bool IsUnpeekablePipe() {
  static const bool is_unpeekable = [] {
    DWORD bytes = 0;
    return GetFileType(StandardInput()) == FILE_TYPE_PIPE &&
           !PeekNamedPipe(StandardInput(), nullptr, 0, nullptr, &bytes, nullptr) && GetLastError() != ERROR_BROKEN_PIPE;
  }();
  return is_unpeekable;
}

std::optional<std::size_t> ReadInputHandle(std::span<char> buffer) {
  while (true) {
    DWORD count = 0;
    SetLastError(ERROR_SUCCESS);
    const bool succeeded = ReadFile(StandardInput(), buffer.data(), buffer.size(), &count, nullptr);
    const DWORD error = GetLastError();
    if (count != 0) return count;
    if (error == ERROR_OPERATION_ABORTED) continue;  // Ctrl-C, which is being ignored
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    if (!succeeded) return std::nullopt;
    // On any other pipe, an empty read is only the front end's empty write.
    if (GetFileType(StandardInput()) != FILE_TYPE_PIPE || IsUnpeekablePipe()) return 0;
  }
}

// Where standard input cannot be peeked into, a thread reads ahead, a chunk at a time, and the test asks what it has.
struct ReadAhead {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<char> bytes;  // read and not yet taken
  bool ended = false;       // by the end of the input or by an error
  bool failed = false;
};

void KeepReadingAhead(ReadAhead& ahead) {
  std::array<char, kReadAheadSize> chunk;
  while (true) {
    const std::optional<std::size_t> count = ReadInputHandle(chunk);
    std::unique_lock lock(ahead.mutex);
    ahead.bytes.assign(chunk.begin(), chunk.begin() + count.value_or(0));
    ahead.ended = count.value_or(0) == 0;
    ahead.failed = !count;
    ahead.changed.notify_all();
    if (ahead.ended) return;
    ahead.changed.wait(lock, [&] { return ahead.bytes.empty(); });
  }
}

std::optional<std::size_t> TakeReadAhead(ReadAhead& ahead, std::span<char> buffer) {
  std::unique_lock lock(ahead.mutex);
  ahead.changed.wait(lock, [&] { return !ahead.bytes.empty() || ahead.ended; });
  if (ahead.failed) return std::nullopt;
  const std::size_t count = std::min(buffer.size(), ahead.bytes.size());
  std::copy_n(ahead.bytes.begin(), count, buffer.begin());
  ahead.bytes.erase(ahead.bytes.begin(), ahead.bytes.begin() + static_cast<std::ptrdiff_t>(count));
  if (ahead.bytes.empty()) ahead.changed.notify_all();
  return count;
}

bool IsReadAheadWaiting(ReadAhead& ahead) {
  const std::scoped_lock lock(ahead.mutex);
  return !ahead.bytes.empty() || ahead.ended;
}

// Null where peeking works. The thread may still wait in a read when the program ends, so what it shares is never
// destroyed.
ReadAhead* StandardInputReadAhead() {
  static ReadAhead* const ahead = []() -> ReadAhead* {
    if (!IsUnpeekablePipe()) return nullptr;
    auto* const started = new ReadAhead;
    std::thread(KeepReadingAhead, std::ref(*started)).detach();
    return started;
  }();
  return ahead;
}

}  // namespace

void PrepareConsole() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  if (DWORD mode = 0; GetConsoleMode(StandardInput(), &mode)) {
    SetConsoleMode(StandardInput(), mode & ~(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
  }
}

bool IsStandardInputTerminal() {
  static const bool is_terminal = [] {
    DWORD mode = 0;
    return GetConsoleMode(StandardInput(), &mode) != 0;
  }();
  return is_terminal;
}

bool IsStandardInputWaiting() {
  if (ReadAhead* const ahead = StandardInputReadAhead()) return IsReadAheadWaiting(*ahead);
  return IsStandardInputTerminal() ? console_line_unfinished || IsKeyWaiting() : IsRedirectedInputWaiting();
}

std::optional<std::size_t> ReadStandardInput(std::span<char> buffer) {
  if (ReadAhead* const ahead = StandardInputReadAhead()) return TakeReadAhead(*ahead, buffer);
  const std::optional<std::size_t> count = ReadInputHandle(buffer);
  console_line_unfinished = count.value_or(0) != 0 && buffer[*count - 1] != '\n';
  return count;
}

void SetConsoleColour(ConsoleColour colour) {
  std::fflush(stdout);  // text takes the colour of the moment at which it reaches the console
  SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE),
                          colour == ConsoleColour::kHighlight ? kBlackOnBrightWhite : kWhiteOnBlack);
}

}  // namespace pellik
