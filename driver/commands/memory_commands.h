// The commands that size the hash tables, and switch on the tablebases and their cache.
#pragma once

#include "driver/console/command.h"

namespace pellik {

void SetHashSize(const Command& command);
void SetPawnHashSize(const Command& command);
void SetAdaptiveSizes(const Command& command);
void AdaptHashSizes();
void SetCacheSize(const Command& command);
void UseTablebases(const Command& command);
void PrintMemoryUse();

}  // namespace pellik
