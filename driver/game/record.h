// The game as text: the list of its moves, and PGN both ways.
#pragma once

#include <optional>
#include <string>

#include "book/pgn_reader.h"
#include "engine/board/move.h"
#include "platform/file.h"

namespace pellik {

std::string FormatHistory();

std::string FormatTags();
std::string FormatPgn();

// What a move token of a game plays in the game position: a move, or kNoMove for a pass. Nothing, with a message that
// names the token and its line, when it cannot be played, since the rest of its game would be played by the wrong side.
std::optional<Move> PlayablePgnMove(const PgnReader& reader, const std::string& token);

// Makes the moves of a PGN text on the game, up to the word "exit". Without a file they are typed.
void ReadPgnMoves(File* file);

}  // namespace pellik
