// The files that were found for each half of a table, and the reading of plain blocks from them.
//
// A plain file has no header: it is the entries in the order of their indexes. Files are opened when first read. One
// that fails to open, read or decode is switched off, without a word, until the tables are registered again.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/spin_lock.h"
#include "tablebases/block_decoder.h"
#include "tablebases/catalogue.h"
#include "tablebases/compressed_table.h"
#include "tablebases/index/index_function.h"

namespace pellik::tablebases {

// One file: a whole half of a table, or kExtentBytes of a split one.
struct Extent {
  std::string file_name;
  std::unique_ptr<const CompressedTable> compressed_table;  // null for a plain file
  // Under the file lock.
  File file;
  bool switched_off = false;
};

struct TableFiles {
  TableHalf half;
  IndexFunction index_function;
  // From the first on, as far as they were found without a gap.
  std::vector<Extent> extents;
  std::atomic<int> working_extents;
  // Guards the extents' streams. Whoever holds it holds no other lock.
  SpinLock file_lock;

  const TablebaseDescriptor& Descriptor() const { return tablebase_catalogue[half.table_id]; }
};

// These two must wait until no thread probes.
void AddExtent(TableHalf half, std::string file_name, std::unique_ptr<const CompressedTable> compressed_table);
void ForgetTableFiles();

// Null when no file of that half is registered, or all have been switched off.
TableFiles* FindTableFiles(TableHalf half);

// Reads a block that holds stored entries, counted over all extents. False unless all its entries were read.
bool ReadTableBlock(TableFiles& files, std::uint32_t block, BlockSlot slot);

// Safe while others probe. The caller holds no lock.
void CloseTablebaseFiles();

}  // namespace pellik::tablebases
