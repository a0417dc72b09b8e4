/*
 * Sends a text to a file or to the screen, and turns a failure to open or close into a message and
 * false.
 */
#include "driver/console/save.h"

#include "engine/state/output.h"

namespace pellik {

bool FinishFile(File& file, const std::string& path, const std::string& text) {
  file.Write(text);
  // The answer of Close alone decides whether the save counts as done.
  if (file.Close()) return true;
  PrintAndLog(kAlways, "ERROR!  write of %s failed, disk probably full.\n", path.c_str());
  return false;
}

bool SaveOrShow(const std::string& path, const std::string& text) {
  if (path.empty()) {
    Print("%s", text.c_str());
    return true;
  }
  File file(path, FileMode::kCreate);
  if (file) return FinishFile(file, path, text);
  Print("unable to open %s for write.\n", path.c_str());
  return false;
}

}  // namespace pellik
