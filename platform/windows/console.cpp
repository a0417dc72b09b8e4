#include "platform/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace pellik {
namespace {

constexpr WORD kWhiteOnBlack = 0x07;
constexpr WORD kBlackOnBrightWhite = 0xF0;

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
  return IsStandardInputTerminal() ? console_line_unfinished || IsKeyWaiting() : IsRedirectedInputWaiting();
}

std::optional<std::size_t> ReadStandardInput(std::span<char> buffer) {
  while (true) {
    DWORD count = 0;
    SetLastError(ERROR_SUCCESS);
    const bool succeeded = ReadFile(StandardInput(), buffer.data(), buffer.size(), &count, nullptr);
    const DWORD error = GetLastError();
    console_line_unfinished = count != 0 && buffer[count - 1] != '\n';
    if (count != 0) return count;
    if (error == ERROR_OPERATION_ABORTED) continue;  // Ctrl-C, which is being ignored
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    if (!succeeded) return std::nullopt;
    // On a pipe, an empty read is only the front end's empty write.
    if (GetFileType(StandardInput()) != FILE_TYPE_PIPE) return 0;
  }
}

void SetConsoleColour(ConsoleColour colour) {
  std::fflush(stdout);  // text takes the colour of the moment at which it reaches the console
  SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE),
                          colour == ConsoleColour::kHighlight ? kBlackOnBrightWhite : kWhiteOnBlack);
}

}  // namespace pellik
