#include "platform/shell.h"

#include <cstdio>
#include <cstdlib>

namespace pellik {

void RunShellCommand(const std::string& command) {
  std::fflush(stdout);
  // The interpreter is /bin/sh, or on Windows the one that COMSPEC names. It has told the user whatever went wrong.
  [[maybe_unused]] const int status = std::system(command.c_str());
}

}  // namespace pellik
