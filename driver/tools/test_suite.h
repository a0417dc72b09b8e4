// Test suites: every position of a file is searched, and the move chosen is held against its solutions.
// A file whose first line holds "title" is a file of commands with "solution" lines; any other is read as EPD.
#pragma once

#include <string>

namespace pellik {

// The opening book stays closed afterwards.
void RunTestSuite(const std::string& file_name);

}  // namespace pellik
