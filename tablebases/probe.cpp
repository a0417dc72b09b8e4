// From a position to its value: the table, the index, the stored entry, and what that entry means.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "tablebases/block_cache.h"
#include "tablebases/catalogue.h"
#include "tablebases/index/index_function.h"
#include "tablebases/table_files.h"
#include "tablebases/tablebases.h"

namespace pellik::tablebases {
namespace {

constexpr int WinIn(int moves) { return 32767 - moves; }
constexpr int LossIn(int moves) { return moves - 32766; }

// A 16-bit entry is the value itself. A byte reaches a little further than its symmetry allows, by giving the two
// lowest numbers to the longest win and the longest loss.
int ValueOfByte(int stored) {
  switch (stored) {
    case 0: return 0;
    case 127:
    case tb_unavailable: return tb_unavailable;
    case -127: return LossIn(126);
    case -128: return WinIn(127);
    default: return stored > 0 ? WinIn(127 - stored) : LossIn(126 + stored);
  }
}

// Seven positions of "kppkp" with black to move are lost in one move more than a byte can say.
constexpr int kPatchedTable = 36;
constexpr int kPatchedValue = LossIn(127);
constexpr std::array<std::uint64_t, 7> kPatchedIndexes = {56802428, 56811076, 56849992, 56858640,
                                                          59592489, 67775659, 71071628};

bool IsPatched(TableHalf half, std::uint64_t index) {
  return half.table_id == kPatchedTable && half.side == kTableBlack &&
         std::ranges::binary_search(kPatchedIndexes, index);
}

int FetchTablebaseValue(TableFiles& files, std::uint64_t index) {
  const TablebaseDescriptor& table = files.Descriptor();
  if (!HasBlockCache() || index >= table.entry_count[files.half.side]) return tb_unavailable;
  if (IsPatched(files.half, index)) return kPatchedValue;
  const int stored = ProbeTableEntry(files, index);
  return table.Is(kWideEntries) ? stored : ValueOfByte(stored);
}

}  // namespace

int ProbeTablebases(const Query& query) {
  const std::optional<TableHalf> half = FindTableHalf(query);
  TableFiles* const files = half ? FindTableFiles(*half) : nullptr;
  return files != nullptr ? FetchTablebaseValue(*files, ComputeIndex(files->index_function, query)) : tb_unavailable;
}

}  // namespace pellik::tablebases
