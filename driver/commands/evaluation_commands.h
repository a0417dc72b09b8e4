// The commands that list, set, save and load the terms of the evaluation.
#pragma once

#include <string>

#include "driver/console/command.h"

namespace pellik {

void KeepEvaluationTerms(const Command& command);
void KeepPersonality(const Command& command);

// Where "personality" finds a file: a name with a '/' as it stands, any other in the personality directory.
std::string PersonalityPath(const std::string& name);

}  // namespace pellik
