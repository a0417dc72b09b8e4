// The commands that show something, or choose what is shown and how.
#pragma once

#include "driver/console/command.h"

namespace pellik {

void Display(const Command& command);
void Help(const Command& command);
void ShowInfo();
void SetNoise(const Command& command);
void SetAlarm(const Command& command);
void SetBatch(const Command& command);
void SetAnsi(const Command& command);
void SetSpeech(const Command& command);
void SetMoveFormat(const Command& command);
void ToggleBookListing(const Command& command);
void SetTrace(const Command& command);

}  // namespace pellik
