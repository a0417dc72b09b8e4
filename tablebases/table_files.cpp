/*
 * Keeps the registered files of each table half and reads single blocks from them on demand.
 * Registration appends extents with AddExtent; ReadTableBlock later picks the extent that holds a
 * block, opens its stream under the half's lock, and reads or decodes the block. A failed read
 * switches the extent off, and FindTableFiles no longer returns a half that has no working extent
 * left.
 */
#include "tablebases/table_files.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#include "tablebases/index/setup_error.h"

namespace pellik::tablebases {
namespace {

constexpr std::uint32_t kBlocksPerExtent = kExtentBytes / kBlockSize;

// By table id and side. The pointers own what they point to, but have no destructor: a thread may still be probing
// while the process exits.
std::array<std::array<TableFiles*, 2>, kTables + 1> registered;

// The lock over the extent's stream, which is then open unless the extent is off or its file cannot be had.
std::unique_lock<SpinLock> LockAndOpen(TableFiles& files, Extent& extent) {
  const auto try_to_open = [&extent] {
    if (!extent.file && !extent.switched_off) extent.file = File(extent.file_name, FileMode::kRead);
  };
  std::unique_lock lock(files.file_lock);
  try_to_open();
  if (!extent.file && !extent.switched_off) {
    // The system may have run out of streams.
    lock.unlock();
    // This takes the file lock of every registered half in turn, ours included, so still holding
    // it here would spin forever. In the gap another thread may open the extent or switch it off,
    // which is why the second attempt checks both again.
    CloseTablebaseFiles();
    lock.lock();
    try_to_open();
  }
  return lock;
}

bool ReadPlainBlock(TableFiles& files, Extent& extent, std::uint32_t block, std::span<std::byte> entries) {
  const std::unique_lock lock = LockAndOpen(files, extent);
  return extent.file && extent.file.Seek(std::uint64_t{block} * kBlockSize) &&
         extent.file.Read(entries) == entries.size();
}

bool ReadAndDecodeBlock(TableFiles& files, Extent& extent, std::uint32_t block, BlockSlot slot, std::size_t bytes) {
  BlockDecoder decoder;
  std::unique_lock lock = LockAndOpen(files, extent);
  if (!extent.file || Failed(ReadCompressedBlock(decoder, *extent.compressed_table, extent.file, block))) return false;
  // Decoding needs only the local decoder and the constant table, so other threads may use the
  // stream meanwhile.
  lock.unlock();
  return decoder.plain_size >= bytes && !Failed(DecodeBlock(decoder, *extent.compressed_table, slot));
}

void SwitchOff(TableFiles& files, Extent& extent) {
  const std::scoped_lock lock(files.file_lock);
  extent.file = File();
  // Two threads may fail on the same extent; the exchange lets only the first lower the count.
  if (!std::exchange(extent.switched_off, true)) --files.working_extents;
}

}  // namespace

void AddExtent(TableHalf half, std::string file_name, std::unique_ptr<const CompressedTable> compressed_table) {
  TableFiles*& files = registered[half.table_id][half.side];
  if (files == nullptr) {
    files = AllocCounted<TableFiles>().release();
    files->half = half;
    files->index_function = MakeIndexFunction(ParseTableNameCounts(files->Descriptor().name), half.side);
  }
  files->extents.push_back({std::move(file_name), std::move(compressed_table), File()});
  ++files->working_extents;
}

void ForgetTableFiles() {
  for (auto& halves : registered) {
    for (TableFiles*& files : halves) delete std::exchange(files, nullptr);
  }
}

TableFiles* FindTableFiles(TableHalf half) {
  TableFiles* const files = registered[half.table_id][half.side];
  // The count may be out of date by the time it is used; LockAndOpen looks at switched_off again
  // under the lock.
  return files != nullptr && files->working_extents.load(std::memory_order_relaxed) > 0 ? files : nullptr;
}

bool ReadTableBlock(TableFiles& files, std::uint32_t block, BlockSlot slot) {
  const TablebaseDescriptor& table = files.Descriptor();
  // The block must begin inside the table, or the unsigned subtraction wraps. With 100 bytes left
  // after two full blocks, block 2 asks for 100.
  const std::size_t bytes =
      std::min<std::uint64_t>(kBlockSize, table.Bytes(files.half.side) - std::uint64_t{block} * kBlockSize);
  // In a split table, block kBlocksPerExtent + 3 is block 3 of extent 1. An unsplit table keeps
  // its block number, however large.
  const std::uint32_t number = table.Is(kSplitExtents) ? block / kBlocksPerExtent : 0;
  if (number >= files.extents.size()) return false;

  Extent& extent = files.extents[number];
  const std::uint32_t block_in_file = block - number * kBlocksPerExtent;
  const bool read = extent.compressed_table ? ReadAndDecodeBlock(files, extent, block_in_file, slot, bytes)
                                            : ReadPlainBlock(files, extent, block_in_file, slot.first(bytes));
  if (!read) SwitchOff(files, extent);
  return read;
}

void CloseTablebaseFiles() {
  for (const auto& halves : registered) {
    for (TableFiles* const files : halves) {
      if (files == nullptr) continue;
      const std::scoped_lock lock(files->file_lock);
      for (Extent& extent : files->extents) extent.file = File();
    }
  }
}

}  // namespace pellik::tablebases
