// The main loop. In one turn the engine waits for the opponent's move or for an order to think, pondering and
// executing commands meanwhile; then it thinks, and plays.
#pragma once

namespace pellik {

void PlayTurn();

}  // namespace pellik
