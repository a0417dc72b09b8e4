/*
 * Waits for standard input with poll and reads it by its descriptor, not through stdio, so no
 * bytes lie in a buffer that poll cannot see.
 */
#include "platform/console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace pellik {
namespace {

constexpr int kWithoutLimit = -1;

bool AwaitStandardInput(int milliseconds) {
  pollfd input = {.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
  // poll reports a hang-up or an error even though only POLLIN is asked for, so these count as
  // waiting too.
  return poll(&input, 1, milliseconds) > 0;
}

}  // namespace

void PrepareConsole() {}

bool IsStandardInputTerminal() {
  static const bool is_terminal = isatty(STDIN_FILENO) != 0;
  return is_terminal;
}

bool IsStandardInputWaiting() { return AwaitStandardInput(0); }

std::optional<std::size_t> ReadStandardInput(std::span<char> buffer) {
  while (true) {
    const ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (count >= 0) return count;
    // Waiting here keeps the loop from spinning on an empty pipe; a read that a signal interrupted
    // is simply tried again.
    if (errno == EAGAIN) {
      AwaitStandardInput(kWithoutLimit);  // the front end has handed over a pipe that does not block
    } else if (errno != EINTR) {
      return std::nullopt;
    }
  }
}

void SetConsoleColour(ConsoleColour colour) {
  if (isatty(STDOUT_FILENO) == 0) return;
  std::fputs(colour == ConsoleColour::kHighlight ? "\033[30;107m" : "\033[0m", stdout);
  std::fflush(stdout);
}

}  // namespace pellik
