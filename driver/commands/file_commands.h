// The commands for the log, the directories and command files, and the end of the program.
#pragma once

#include "driver/console/command.h"

namespace pellik {

void ControlLog(const Command& command);
void SetDirectory(const Command& command);
void TakeInputFromFile(const Command& command);
CommandResult ExitCommandFile(const Command& command);
void Quit();

}  // namespace pellik
