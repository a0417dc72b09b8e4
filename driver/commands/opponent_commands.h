// The commands that tell who the opponent is, and how much the engine chatters on a chess server.
#pragma once

#include "driver/console/command.h"

namespace pellik {

void KeepPlayerList(const Command& command);
void NameOpponent(const Command& command);
void TakeRatings(const Command& command);
void SetKibitzLevel(const Command& command);
void SetWhisperLevel(const Command& command);
void SetChannel(const Command& command);

}  // namespace pellik
