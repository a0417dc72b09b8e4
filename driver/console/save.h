// Writing a text to a file that the user has named. A failure is always reported.
#pragma once

#include <string>

#include "platform/file.h"

namespace pellik {

// Writes the text and closes the file.
bool FinishFile(File& file, const std::string& path, const std::string& text);

// To the file, or to standard output when the path is empty.
bool SaveOrShow(const std::string& path, const std::string& text);

}  // namespace pellik
