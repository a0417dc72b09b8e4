// The best play for both sides from the game position, as the tablebases have it. "!" marks an only best move.
#pragma once

namespace pellik {

// Prints nothing when the tables do not know the position.
void PrintTablebaseLine();

}  // namespace pellik
