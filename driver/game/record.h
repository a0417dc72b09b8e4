// The game as text: the list of its moves, and PGN both ways.
#pragma once

#include <string>

#include "platform/file.h"

namespace pellik {

std::string FormatHistory();

std::string FormatTags();
std::string FormatPgn();

// Makes the moves of a PGN text on the game, up to the word "exit". Without a file they are typed.
void ReadPgnMoves(File* file);

}  // namespace pellik
