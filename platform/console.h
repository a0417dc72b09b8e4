// Standard input and output: a keyboard and a screen, or the pipes of a front end.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace pellik {

// Called once at start-up. From then on line ends pass through standard input and output as they are.
void PrepareConsole();

bool IsStandardInputTerminal();

// True when ReadStandardInput has something to report: bytes, the end of the input or an error. Never blocks.
// A Windows console shows a line only while it is being read, so there the first character typed counts, and the
// read then lasts until the line is complete.
bool IsStandardInputWaiting();

// Waits for bytes and answers how many came: 0 at the end of the input, nothing when it cannot be read.
std::optional<std::size_t> ReadStandardInput(std::span<char> buffer);

enum class ConsoleColour { kNormal, kHighlight };

// Does nothing unless standard output is a terminal.
void SetConsoleColour(ConsoleColour colour);

void IgnoreInterruptSignal();

}  // namespace pellik
