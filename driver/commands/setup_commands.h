// The commands that set a position up, change it, or write it out.
#pragma once

#include "driver/console/command.h"

namespace pellik {

void SetBoard(const Command& command);
void SetBareFen(const Command& command);
void SavePosition(const Command& command);
void FlipBoard();
void FlopBoard();
void LoadTitledPosition(const Command& command);
CommandResult SetUpWild(const Command& command);

}  // namespace pellik
