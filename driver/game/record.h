// The game as text: the list of its moves, and PGN both ways.
#pragma once

#include <optional>
#include <string>

#include "platform/file.h"

namespace pellik {

std::string FormatHistory();

std::string FormatTags();
std::string FormatPgn();

// Makes the moves of the first game of a PGN text on the game, up to the word "exit". Without a file they are typed.
// The game starts afresh, unless it `continues`.
void ReadPgnMoves(File* file, bool continues);

}  // namespace pellik
