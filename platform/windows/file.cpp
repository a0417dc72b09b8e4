/*
 * Opens files through a C runtime descriptor that is then wrapped in a stream, and tests for and
 * renames files by path.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

namespace pellik {
namespace {

int OpenFlags(FileMode mode) {
  switch (mode) {
    case FileMode::kRead: return _O_RDONLY;
    case FileMode::kUpdate: return _O_RDWR;
    case FileMode::kCreate: return _O_RDWR | _O_CREAT | _O_TRUNC;
    case FileMode::kCreateNew: return _O_RDWR | _O_CREAT | _O_EXCL;
  }
  return _O_RDONLY;
}

}  // namespace

const char kDirectorySeparator = '\\';

// The system's fopen has no mode that insists on a new file, hence the descriptor.
File::File(const std::string& path, FileMode mode) {
  // Binary mode keeps line ends and Ctrl-Z as they are, and no child process inherits the handle.
  const int descriptor = _open(path.c_str(), OpenFlags(mode) | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (descriptor < 0) return;
  is_regular_ = GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) == FILE_TYPE_DISK;
  stream_.reset(_fdopen(descriptor, mode == FileMode::kRead ? "rb" : "r+b"));
  // The stream owns the descriptor once it exists; without one it must be closed here.
  if (!stream_) _close(descriptor);
}

// A directory counts as well.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool RenameFile(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace pellik
