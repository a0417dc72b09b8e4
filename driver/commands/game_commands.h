// The commands for the game as a whole: starting it, its record, and its end.
#pragma once

#include "driver/console/command.h"

namespace pellik {

CommandResult NewGame(const Command& command);
void ShowHistory();
void ResetToMove(const Command& command);
void Undo();
void Remove();
void ReadGame(const Command& command);
void SaveGame(const Command& command);
void ShowTags();
void SetTag(const Command& command);
void Draw(const Command& command);
void SetDrawScore(const Command& command);
CommandResult TakeResult(const Command& command);
void Resign(const Command& command);

}  // namespace pellik
