// A buffered binary file that closes itself and reaches beyond 4 GiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/format.h"

namespace pellik {

extern const char kDirectorySeparator;

enum class FileMode {
  kRead,
  kUpdate,     // read and write a file that exists
  kCreate,     // read and write a file that starts empty, replacing any other of its name
  kCreateNew,  // as kCreate, but fails when the name is taken, even by another process at the same moment
};

// No text that is read needs a longer line: a whole game fits on one.
inline constexpr std::size_t kLongestTextLine = 1 << 20;

class File {
 public:
  File() = default;
  // The file is not open when that fails. A directory never opens.
  File(const std::string& path, FileMode mode);

  explicit operator bool() const { return stream_ != nullptr; }

  // All that follows needs an open file. Seek between reading and writing.
  bool Seek(std::uint64_t offset);
  // Leaves the position at the end.
  std::optional<std::uint64_t> Size();

  // The number of bytes read: fewer than asked for at the end of the file or after an error.
  std::size_t Read(std::span<std::byte> bytes);
  // The next line without its line end; nothing at the end of the file. Of a longer line only the first
  // kLongestTextLine characters are kept, and the rest is passed over, so that no file can fill the memory.
  std::optional<std::string> ReadLine();
  bool HasFailed() const { return std::ferror(stream_.get()) != 0; }

  bool Write(std::span<const std::byte> bytes);
  bool Write(std::string_view text) { return Write(std::as_bytes(std::span(text))); }
  PELLIK_PRINTF(2, 3) void Print(const char* format, ...);
  bool Flush() { return std::fflush(stream_.get()) == 0; }

  // True when everything that was written has reached the system.
  bool Close();

 private:
  struct Closer {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
  };
  std::unique_ptr<std::FILE, Closer> stream_;
};

bool FileExists(const std::string& path);
void RemoveFile(const std::string& path);
// Gives `from` the name `to` in one step, replacing a file of that name. Neither may be open.
bool RenameFile(const std::string& from, const std::string& to);

}  // namespace pellik
