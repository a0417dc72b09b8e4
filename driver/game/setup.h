// Starting the game from a position of the user's: a FEN, or the board editor.
// What is badly written or illegal is reported, and the game then starts from the normal position.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/board/position.h"

namespace pellik {

// The game starts afresh, at move 1, from the normal start position or from a legal one set up; what was known of
// the old position is forgotten.
void StartGameFrom(const std::optional<FullPosition>& set_up);

// False when the words were no good. The game goes on under the FEN's move number.
bool LoadFen(std::span<const std::string> words);

// Reads editor lines up to "end" or ".".
void EditBoardInteractive();

// True, after the front end's answer, while a front end's set-up was illegal: it has no position in common with the
// engine, and no move can be played until the next set-up or new game.
bool RefuseMoveWithoutPosition(const std::string& word);

}  // namespace pellik
