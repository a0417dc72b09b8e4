// The commands for the opening book: its options, its learning, and building it.
#pragma once

#include "driver/console/command.h"

namespace pellik {

// "book ...", and "<file> create ...".
void RunBookCommand(const Command& command);
void SetBookWeight(const Command& command);
void PrintBookWeights();
void SetLearning(const Command& command);

}  // namespace pellik
