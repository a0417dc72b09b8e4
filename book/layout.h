// The layout of a book file. Every number in it is little-endian.
//
//   the index    for each of the 32768 clusters its offset in the file, or -1 when it is empty
//   the clusters each a count and so many entries, in the order of their keys
//   the version  of the program that built it: major << 16 | minor
//
// A key names a move by the position before it and the one after it. Its top bits, which are the cluster's number,
// come from the position before, so one read brings all moves of a position.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/board/move.h"
#include "engine/board/position.h"
#include "platform/file.h"

namespace pellik {

inline constexpr int kClusters = 32768;
inline constexpr int kMaxClusterEntries = 8000;
inline constexpr int kBookWordSize = 4;
inline constexpr int kBookEntrySize = 16;
inline constexpr int kBookIndexSize = kClusters * kBookWordSize;

inline constexpr int kPlayedBits = 24;
inline constexpr int kMaxPlayed = (1 << kPlayedBits) - 1;
inline constexpr int kMaxPlayWeight = 127;

struct BookEntry {
  Key key = 0;
  std::uint32_t status_played = 0;
  float learn = 0;  // in pawns, from white's view

  static constexpr BookEntry Of(Key key, int flags, int played) {
    return {key, static_cast<std::uint32_t>(flags) << kPlayedBits | played};
  }

  constexpr int flags() const { return static_cast<int>(status_played >> kPlayedBits); }
  // In the main book the number of games with the move; in any other its play weight, in percent.
  constexpr int played() const { return static_cast<int>(status_played & kMaxPlayed); }

  bool operator==(const BookEntry&) const = default;
};

// From the hash keys of the positions before and after the move.
inline Key BookKey(Key before, Key after, Side mover) {
  constexpr Key kFromBefore = 0xFFFF000000000000;
  return (before & kFromBefore) | ((after ^ zobrist.side_keys[mover]) & ~kFromBefore);
}

Key BookKey(const FullPosition& full, Move move);

// Of a move's book key, or of a position's hash key.
constexpr int ClusterNumber(Key key) { return static_cast<int>(key >> 49); }

constexpr std::int32_t VersionWord(int major, int minor) { return major << 16 | minor; }

// These work at the file's position. The readers answer nothing when the file ends first.
std::optional<std::int32_t> ReadBookWord(File& file);
bool WriteBookWord(File& file, std::int32_t word);
std::optional<std::vector<BookEntry>> ReadBookRecords(File& file, int count);
bool WriteBookEntries(File& file, std::span<const BookEntry> entries);

}  // namespace pellik
