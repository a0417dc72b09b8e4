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
  // The next line without its line feed, and without a carriage return before it; nothing at the end of the file. A
  // last line needs no line feed. Of a longer line only the first kLongestTextLine characters are kept, and the rest is
  // passed over, so that no file can fill the memory. Any other byte, a zero too, stays in the line.
  std::optional<std::string> ReadLine();
  // The same into a line that keeps its memory from one call to the next; false at the end of the file.
  bool ReadLine(std::string& line);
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

  // Lines are found in a block read ahead of them, as a character at a time through the stream costs more than the
  // rest of reading a game. The stream is as far ahead of the file's own position as the block has bytes unread. A
  // pipe or a device reads ahead only to the end of the line, since a whole block would wait for lines still to come.
  bool FillReadAhead();
  std::size_t Unread() const { return read_ahead_.size() - read_ahead_used_; }
  void ReturnReadAhead();

  std::unique_ptr<std::FILE, Closer> stream_;
  bool is_regular_ = true;  // a file of the disk, which has all its bytes at hand
  std::string read_ahead_;
  std::size_t read_ahead_used_ = 0;
};

bool FileExists(const std::string& path);
void RemoveFile(const std::string& path);
// Gives `from` the name `to` in one step, replacing a file of that name. Neither may be open.
bool RenameFile(const std::string& from, const std::string& to);

}  // namespace pellik
