#include "platform/file.h"

#include <sys/types.h>

namespace pellik {

static_assert(sizeof(off_t) == sizeof(std::uint64_t), "build with _FILE_OFFSET_BITS=64");

bool File::Seek(std::uint64_t offset) { return fseeko(stream_.get(), static_cast<off_t>(offset), SEEK_SET) == 0; }

std::optional<std::uint64_t> File::Size() {
  if (fseeko(stream_.get(), 0, SEEK_END) != 0) return std::nullopt;
  const off_t size = ftello(stream_.get());
  if (size < 0) return std::nullopt;
  return size;
}

std::size_t File::Read(std::span<std::byte> bytes) {
  return bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), stream_.get());
}

std::optional<std::string> File::ReadLine() {
  int character = std::getc(stream_.get());
  if (character == EOF) return std::nullopt;
  std::string line;
  for (; character != EOF && character != '\n'; character = std::getc(stream_.get())) {
    if (line.size() < kLongestTextLine) line += static_cast<char>(character);
  }
  if (line.ends_with('\r')) line.pop_back();
  return line;
}

bool File::Write(std::span<const std::byte> bytes) {
  return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream_.get()) == bytes.size();
}

void File::Print(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  Write(FormatArguments(format, arguments));
  va_end(arguments);
}

bool File::Close() {
  const bool sound = !HasFailed();
  return std::fclose(stream_.release()) == 0 && sound;
}

void RemoveFile(const std::string& path) { std::remove(path.c_str()); }

}  // namespace pellik
