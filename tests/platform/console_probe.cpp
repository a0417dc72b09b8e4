// A program for console_test.cpp to talk to. Like a search, it reads only when it is told that input is waiting.
#include <array>
#include <cstdio>
#include <thread>

#include "platform/console.h"

int main() {
  using namespace pellik;
  PrepareConsole();
  while (true) {
    if (!IsStandardInputWaiting()) {
      std::fputs("(idle)", stdout);
      std::fflush(stdout);
      while (!IsStandardInputWaiting()) std::this_thread::yield();
    }
    std::array<char, 8> buffer;
    const std::optional<std::size_t> count = ReadStandardInput(buffer);
    if (!count) return 1;
    if (*count == 0) return 0;
    std::fwrite(buffer.data(), 1, *count, stdout);
  }
}
