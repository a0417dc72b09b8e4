// The 440 materials for which there are tables, and the way from a position to the table that holds it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tablebases/index/index_function.h"
#include "tablebases/tablebases.h"

namespace pellik::tablebases {

enum TableFlags {
  kSymmetric = 1,     // both sides have the same men, and only the table for white to move exists
  kWideEntries = 2,   // an entry is a little-endian 16-bit word, not a byte
  kSplitExtents = 4,  // each side is stored in files of kExtentBytes, and one more for the rest
};

inline constexpr std::uint64_t kExtentBytes = std::uint64_t{1} << 31;

struct TablebaseDescriptor {
  char name[8];  // "kqkr": the men of the table's white, then those of its black
  int flags;
  // By TableSide. Indexes after that of the last legal position are not stored.
  std::array<std::uint64_t, 2> entry_count;

  constexpr bool Is(TableFlags flag) const { return (flags & flag) != 0; }
  int EntryBytes() const { return Is(kWideEntries) ? 2 : 1; }
  std::uint64_t Bytes(TableSide side) const { return entry_count[side] * EntryBytes(); }
  int Extents(TableSide side) const { return Is(kSplitExtents) ? static_cast<int>(Bytes(side) / kExtentBytes) + 1 : 1; }
  int TotalMen() const { return static_cast<int>(std::string_view(name).size()); }
};

inline constexpr int kTables = 440;

// By table id, which counts from 1.
extern const std::array<TablebaseDescriptor, kTables + 1> tablebase_catalogue;

constexpr MaterialCounts ParseTableNameCounts(std::string_view name) {
  MaterialCounts counts{};
  TableSide side = kTableWhite;
  for (const char letter : name.substr(1)) {
    if (letter == 'k') {
      side = kTableBlack;
    } else {
      ++counts[side][kPawn + std::string_view("pnbrq").find(letter)];
    }
  }
  return counts;
}

// Half of a table: its positions with one side to move.
struct TableHalf {
  int table_id;
  TableSide side;
};

// Where the position is stored, whether or not the files are at hand.
std::optional<TableHalf> FindTableHalf(const Query& query);

}  // namespace pellik::tablebases
