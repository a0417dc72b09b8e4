// The commands for the time control, the clocks and the limits of a search.
#pragma once

#include "driver/console/command.h"

namespace pellik {

// Most of these take a parsed Command, check its arguments and store the outcome in the shared
// state. SetTime alone returns a CommandResult, because it may have to refuse during a search; a
// handler that returns nothing counts as done.
void PrintTimeControl(bool with_seconds);
void SetLevel(const Command& command);
CommandResult SetTime(const Command& command);
void SetOpponentTime(const Command& command);
void SetTimeLeft(const Command& command);
void SetClocks(const Command& command);
void ResumeTimeControl(const Command& command);
void SetSearchTime(const Command& command);
void SetSearchDepth(const Command& command);
void SetSearchNodes(const Command& command);
void SetSearchMove(const Command& command);
void SetMoveNumber(const Command& command);
void SetOperatorTime(const Command& command);
void SetSurplus(const Command& command);
void SetTimeAfterBook(const Command& command);
void SetUsage(const Command& command);
void SetFlagClaim(const Command& command);
void TryTimeControl();

}  // namespace pellik
