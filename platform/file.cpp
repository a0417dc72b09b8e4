/*
 * Reads and writes through a stdio stream, with a second buffer, read_ahead_, from which lines are
 * cut. Filling that buffer moves the stream past bytes that no caller has had yet, so everything
 * else that uses the stream must settle them first. Read hands them out before it turns to the
 * stream, Seek and Size drop them, and Write steps the stream back over them.
 */
#include "platform/file.h"

#include <sys/types.h>

#include <algorithm>
#include <cstring>

namespace pellik {

// Seek casts its 64-bit offset to off_t, and a narrower type would cut offsets beyond its range.
static_assert(sizeof(off_t) == sizeof(std::uint64_t), "build with _FILE_OFFSET_BITS=64");

namespace {

constexpr std::size_t kReadAheadSize = 1 << 16;

}  // namespace

bool File::Seek(std::uint64_t offset) {
  read_ahead_.clear();
  read_ahead_used_ = 0;
  return fseeko(stream_.get(), static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::optional<std::uint64_t> File::Size() {
  read_ahead_.clear();
  read_ahead_used_ = 0;
  if (fseeko(stream_.get(), 0, SEEK_END) != 0) return std::nullopt;
  const off_t size = ftello(stream_.get());
  if (size < 0) return std::nullopt;
  return size;
}

std::size_t File::Read(std::span<std::byte> bytes) {
  // With 10 bytes unread and 16 asked for, 10 are copied from the buffer and fread is asked for
  // the other 6.
  const std::size_t ahead = std::min(Unread(), bytes.size());
  std::memcpy(bytes.data(), read_ahead_.data() + read_ahead_used_, ahead);
  read_ahead_used_ += ahead;
  bytes = bytes.subspan(ahead);
  return ahead + (bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), stream_.get()));
}

std::optional<std::string> File::ReadLine() {
  std::string line;
  if (!ReadLine(line)) return std::nullopt;
  return line;
}

bool File::ReadLine(std::string& line) {
  line.clear();
  // Tells the end of the file, which returns false, from an empty line, which returns true.
  if (Unread() == 0 && !FillReadAhead()) return false;
  bool has_ended = false;
  while (!has_ended && (Unread() > 0 || FillReadAhead())) {
    const std::string_view ahead = std::string_view(read_ahead_).substr(read_ahead_used_);
    const std::size_t end = std::min(ahead.find('\n'), ahead.size());
    has_ended = end < ahead.size();
    // Once the line is full the count kept is 0, while the next statement still passes over the
    // rest.
    line.append(ahead.substr(0, std::min(end, kLongestTextLine - line.size())));
    read_ahead_used_ += end + (has_ended ? 1 : 0);
  }
  // Looked for only now, since a block may end between the carriage return and its line feed.
  if (line.ends_with('\r')) line.pop_back();
  return true;
}

bool File::FillReadAhead() {
  read_ahead_used_ = 0;
  if (!is_regular_) {
    read_ahead_.clear();
    for (int character = 0; character != '\n' && read_ahead_.size() < kReadAheadSize;) {
      character = std::getc(stream_.get());
      if (character == EOF) break;
      read_ahead_ += static_cast<char>(character);
    }
    return !read_ahead_.empty();
  }
  read_ahead_.resize(kReadAheadSize);
  read_ahead_.resize(std::fread(read_ahead_.data(), 1, kReadAheadSize, stream_.get()));
  return !read_ahead_.empty();
}

// So that a write lands where the reading has got to.
void File::ReturnReadAhead() {
  // With 100 bytes buffered and 30 used, the stream goes back 70.
  if (!read_ahead_.empty()) fseeko(stream_.get(), -static_cast<off_t>(Unread()), SEEK_CUR);
  read_ahead_.clear();
  read_ahead_used_ = 0;
}

bool File::Write(std::span<const std::byte> bytes) {
  ReturnReadAhead();
  return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream_.get()) == bytes.size();
}

void File::Print(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  // The result is dropped, but a failed fwrite sets the stream's error flag, which HasFailed and
  // Close report.
  Write(FormatArguments(format, arguments));
  va_end(arguments);
}

bool File::Close() {
  // Asked before the stream is given up; fclose can still fail by itself when it writes out the
  // last buffered bytes.
  const bool sound = !HasFailed();
  return std::fclose(stream_.release()) == 0 && sound;
}

void RemoveFile(const std::string& path) { std::remove(path.c_str()); }

}  // namespace pellik
