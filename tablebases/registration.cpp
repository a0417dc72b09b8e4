// Finding the table files in the directories of the path list, and checking them against the catalogue.

#include <algorithm>
#include <cinttypes>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/drives.h"
#include "platform/file.h"
#include "platform/format.h"
#include "tablebases/block_cache.h"
#include "tablebases/catalogue.h"
#include "tablebases/compressed_table.h"
#include "tablebases/index/setup_error.h"
#include "tablebases/table_files.h"
#include "tablebases/tablebases.h"

namespace pellik::tablebases {
namespace {

// Once there is a compressed file, each of up to eight searching threads may hold a decoder.
constexpr std::size_t kMemoryPerDecoder = 8296;
constexpr std::size_t kDecoders = 8;
static_assert(sizeof(BlockDecoder) <= kMemoryPerDecoder);

constexpr int kMaxMenWithShortName = 5;

std::size_t egtb_memory = 0;

std::vector<std::string_view> SplitPathList(std::string_view list) {
  std::vector<std::string_view> directories;
  for (std::size_t end; (end = list.find_first_of(",;")) != std::string_view::npos; list.remove_prefix(end + 1)) {
    directories.push_back(list.substr(0, end));
  }
  directories.push_back(list);
  return directories;
}

// Asking an empty drive is slow, so each is asked once and its answer kept in `drive_ready`.
bool IsReachable(std::string_view directory, std::map<int, bool>& drive_ready) {
  if (directory.size() < 2 || directory[1] != ':') return true;
  const int letter = directory[0] | ('a' - 'A');
  if (letter < 'a' || letter > 'z') return true;
  if (!drive_ready.contains(letter)) drive_ready[letter] = IsDriveReady(directory[0]);
  return drive_ready[letter];
}

// The names to try, in order. The first is that of the plain file; the others are compressed.
std::vector<std::string> FileNames(std::string_view directory, TableHalf half, int extent) {
  const TablebaseDescriptor& table = tablebase_catalogue[half.table_id];
  std::string stem(directory);
  if (!stem.empty() && stem.back() != kDirectorySeparator) stem += kDirectorySeparator;
  stem += table.name;
  if (table.Is(kSplitExtents)) stem += {'.', "0123456789abcdefgh"[extent]};
  const auto name = [&](const char* joint, const char* ending) {
    return Format("%s%s%s%s", stem.c_str(), joint, half.side == kTableWhite ? "nbw" : "nbb", ending);
  };

  std::vector<std::string> names = {name(".", ""), name(".", ".emd")};
  if (table.Is(kSplitExtents)) return names;
  // For file systems that allow one dot, or none, or only eight letters before it.
  names.push_back(name("_", ".emd"));
  names.push_back(name("_", "_emd"));
  if (table.TotalMen() <= kMaxMenWithShortName) names.push_back(name("", ".emd"));
  return names;
}

// Any extent of a split table passes with the size of a full one or that of the last.
void CheckTableFileSize(TableHalf half, std::uint64_t entries, const std::string& path) {
  const TablebaseDescriptor& table = tablebase_catalogue[half.table_id];
  const std::uint64_t count = table.entry_count[half.side];
  const std::uint64_t full = table.Is(kSplitExtents) ? kExtentBytes / table.EntryBytes() : count;
  const std::uint64_t last = table.Is(kSplitExtents) ? count % full : count;
  if (entries == full || entries == last) return;
  FailSetUp(Format("%s corrupted %" PRIu64 " %" PRIu64 " %" PRIu64, path.c_str(), full, last, entries));
}

// Large and 16-bit tables are let through; if one is short, that shows when its missing blocks are read.
void CheckPlainFile(TableHalf half, File& file, const std::string& path) {
  const TablebaseDescriptor& table = tablebase_catalogue[half.table_id];
  if (table.Is(kWideEntries) || table.Bytes(half.side) >= kExtentBytes) return;
  const std::optional<std::uint64_t> size = file.Size();
  if (!size) FailSetUp(Format("Seek in %s failed", path.c_str()));
  CheckTableFileSize(half, *size, path);
}

std::string Describe(TableError error) {
  switch (KindOf(error)) {
    case ErrorKind::kReadFailed: return "read error";
    case ErrorKind::kOutOfMemory: return "out of memory";
    case ErrorKind::kCorrupt: return "file broken";
    default: return Format("error %d", static_cast<int>(error));
  }
}

std::unique_ptr<const CompressedTable> LoadCompressedFile(TableHalf half, File& file, const std::string& path) {
  std::unique_ptr<const CompressedTable> table;
  if (const TableError error = LoadCompressedTableHeader(table, file); Failed(error)) {
    FailSetUp(Format("Unable to read %s - %s", path.c_str(), Describe(error).c_str()));
  }
  if (table->block_size != kBlockSize) {
    FailSetUp(Format("%s: Unsupported block size %" PRIu32, path.c_str(), table->block_size));
  }
  const std::uint64_t bytes = std::uint64_t{table->block_count - 1} * kBlockSize + table->last_block_size;
  CheckTableFileSize(half, bytes / tablebase_catalogue[half.table_id].EntryBytes(), path);
  egtb_memory += MemoryOf(*table);
  return table;
}

bool RegisterExtent(std::string_view directory, TableHalf half, int extent) {
  const std::vector<std::string> names = FileNames(directory, half, extent);
  for (const std::string& name : names) {
    File file(name, FileMode::kRead);
    if (!file) continue;
    const bool plain = name == names.front();
    if (plain) CheckPlainFile(half, file, name);
    AddExtent(half, name, plain ? nullptr : LoadCompressedFile(half, file, name));
    return true;
  }
  return false;
}

// Goes on where earlier directories left off, up to the first extent that is missing. True when the half has any file.
bool RegisterTablebaseFile(std::string_view directory, TableHalf half) {
  const TableFiles* const files = FindTableFiles(half);
  int extent = files != nullptr ? static_cast<int>(files->extents.size()) : 0;
  const int extents = tablebase_catalogue[half.table_id].Extents(half.side);
  while (extent < extents && RegisterExtent(directory, half, extent)) ++extent;
  return extent > 0;
}

int RegisterDirectory(std::string_view directory) {
  int most_men = 0;
  for (int id = 1; id <= kTables; ++id) {
    const TablebaseDescriptor& table = tablebase_catalogue[id];
    const bool white = RegisterTablebaseFile(directory, {id, kTableWhite});
    const bool black = !table.Is(kSymmetric) && RegisterTablebaseFile(directory, {id, kTableBlack});
    if (white || black) most_men = std::max(most_men, table.TotalMen());
  }
  return most_men;
}

}  // namespace

int InitTablebases(std::string_view path_list) {
  ForgetTableFiles();
  LinkTablebaseCache();
  egtb_memory = 0;

  int most_men = 0;
  std::map<int, bool> drive_ready;
  for (const std::string_view directory : SplitPathList(path_list)) {
    if (IsReachable(directory, drive_ready)) most_men = std::max(most_men, RegisterDirectory(directory));
  }
  if (egtb_memory != 0) egtb_memory += kDecoders * kMemoryPerDecoder;
  return most_men;
}

std::size_t TablebaseMemory() { return egtb_memory; }

}  // namespace pellik::tablebases
