// Other programs, started through the system's command interpreter.
#pragma once

#include <string>

namespace pellik {

// Runs the command and waits for it.
void RunShellCommand(const std::string& command);

}  // namespace pellik
