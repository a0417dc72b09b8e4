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
  if (stream_ && fstat(fileno(stream_.get()), &status) == 0 && S_ISDIR(status.st_mode)) stream_.reset();
}

bool File::Seek(std::uint64_t offset) { return fseeko(stream_.get(), static_cast<off_t>(offset), SEEK_SET) == 0; }

std::optional<std::uint64_t> File::Size() {
  if (fseeko(stream_.get(), 0, SEEK_END) != 0) return std::nullopt;
  const off_t size = ftello(stream_.get());
  if (size < 0) return std::nullopt;
  return size;
}

bool FileExists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace pellik
