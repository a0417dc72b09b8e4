// The commands that start the test suites and the measurements.
#pragma once

#include "driver/console/command.h"

namespace pellik {

void Test(const Command& command);
void Bench();
void TestSymmetry(const Command& command);
void Perft(const Command& command);

}  // namespace pellik
