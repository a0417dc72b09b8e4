// The commands for the threads and for the shape of the search.
#pragma once

#include "driver/console/command.h"

namespace pellik {

CommandResult SetThreadCount(const Command& command);
void SetSplitDepth(const Command& command);
void SetSplitGroup(const Command& command);
void SetRootSplitting(const Command& command);
void SetNiceThreads(const Command& command);
void SetExtensions(const Command& command);
void SetNullMoveDepths(const Command& command);
void SetReductions(const Command& command);
void SetSwindle(const Command& command);
void SetMode(const Command& command);

}  // namespace pellik
