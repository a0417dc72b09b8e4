// The commands that list, set, save and load the terms of the evaluation.
#pragma once

#include "driver/console/command.h"

namespace pellik {

void KeepEvaluationTerms(const Command& command);
void KeepPersonality(const Command& command);

}  // namespace pellik
