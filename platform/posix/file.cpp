/*
 * Opens files with the mode turned into fopen's text, and looks up and renames them by path. The
 * constructor asks the open stream what it is, not the path, so the answer holds for the very file
 * that was opened.
 */
#include "platform/file.h"

#include <sys/stat.h>

namespace pellik {
namespace {

// "e" keeps the file from the programs that the shell escape starts.
const char* ModeText(FileMode mode) {
  switch (mode) {
    case FileMode::kRead: return "re";
    case FileMode::kUpdate: return "r+e";
    case FileMode::kCreate: return "w+e";
    case FileMode::kCreateNew: return "w+xe";
  }
  return "";
}

}  // namespace

const char kDirectorySeparator = '/';

File::File(const std::string& path, FileMode mode) : stream_(std::fopen(path.c_str(), ModeText(mode))) {
  struct stat status {};
  if (!stream_ || fstat(fileno(stream_.get()), &status) != 0) return;
  // fopen can open a directory for reading, so it is closed again here, which leaves the File not
  // open.
  if (S_ISDIR(status.st_mode)) stream_.reset();
  is_regular_ = S_ISREG(status.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat status {};
  // True for a directory as well; a symbolic link that leads nowhere counts as absent.
  return stat(path.c_str(), &status) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace pellik
