/*
 * Turns book words and entries into little-endian bytes and back, whatever the byte order of the
 * machine. The public readers and writers move one whole block at the file's position and convert
 * it in memory with the small helpers above them. Entries are laid out field by field, so the file
 * does not depend on how the compiler arranges BookEntry.
 */
#include "book/layout.h"

#include <bit>

#include "engine/moves/make_move.h"

namespace pellik {
namespace {

// Within the 16 bytes of an entry the key takes bytes 0 to 7, the status with its count 8 to 11,
// and the learn value 12 to 15.
constexpr int kStatusPlace = 8;
constexpr int kLearnPlace = 12;

std::uint32_t ReadLe32(const std::byte* bytes) {
  // Each byte is widened before the shift, so that the last can move up 24 bits without reaching a
  // sign bit. The bytes 01 02 00 00 give 1 + 2 * 256 = 513.
  const auto byte = [=](int place) { return std::to_integer<std::uint32_t>(bytes[place]) << 8 * place; };
  return byte(0) | byte(1) | byte(2) | byte(3);
}

std::uint64_t ReadLe64(const std::byte* bytes) { return ReadLe32(bytes) | std::uint64_t{ReadLe32(bytes + 4)} << 32; }
float ReadLeFloat(const std::byte* bytes) { return std::bit_cast<float>(ReadLe32(bytes)); }

void ConvertToLe32(std::uint32_t value, std::byte* bytes) {
  for (int place = 0; place < 4; ++place) bytes[place] = static_cast<std::byte>(value >> 8 * place);
}

void ConvertToLe64(std::uint64_t value, std::byte* bytes) {
  ConvertToLe32(static_cast<std::uint32_t>(value), bytes);
  ConvertToLe32(static_cast<std::uint32_t>(value >> 32), bytes + 4);
}

void ConvertFloatToLe(float value, std::byte* bytes) { ConvertToLe32(std::bit_cast<std::uint32_t>(value), bytes); }

}  // namespace

Key BookKey(const FullPosition& full, Move move) {
  return BookKey(full.position.hash_key, After(full, move).position.hash_key, full.wtm);
}

std::optional<std::int32_t> ReadBookWord(File& file) {
  std::array<std::byte, kBookWordSize> bytes;
  if (file.Read(bytes) != bytes.size()) return std::nullopt;
  return static_cast<std::int32_t>(ReadLe32(bytes.data()));
}

bool WriteBookWord(File& file, std::int32_t word) {
  std::array<std::byte, kBookWordSize> bytes;
  ConvertToLe32(word, bytes.data());
  return file.Write(bytes);
}

// The count must not be negative. A count of 3 asks for 48 bytes; if only 47 are left, the answer
// is nothing, not two entries.
std::optional<std::vector<BookEntry>> ReadBookRecords(File& file, int count) {
  std::vector<std::byte> bytes(count * kBookEntrySize);
  if (file.Read(bytes) != bytes.size()) return std::nullopt;
  std::vector<BookEntry> entries(count);
  for (const std::byte* record = bytes.data(); BookEntry & entry : entries) {
    entry = {ReadLe64(record), ReadLe32(record + kStatusPlace), ReadLeFloat(record + kLearnPlace)};
    record += kBookEntrySize;
  }
  return entries;
}

bool WriteBookEntries(File& file, std::span<const BookEntry> entries) {
  std::vector<std::byte> bytes(entries.size() * kBookEntrySize);
  for (std::byte* record = bytes.data(); const BookEntry& entry : entries) {
    ConvertToLe64(entry.key, record);
    ConvertToLe32(entry.status_played, record + kStatusPlace);
    ConvertFloatToLe(entry.learn, record + kLearnPlace);
    record += kBookEntrySize;
  }
  return file.Write(bytes);
}

}  // namespace pellik
