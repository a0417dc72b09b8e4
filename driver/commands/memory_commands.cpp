/*
 * Sizes the transposition table, the pawn hash table and the tablebase cache, and switches the
 * tablebases on. Sizes typed by the user pass through ParseByteSize; those for the two hash tables
 * then go through EntriesAskedFor, which rounds them down and refuses what cannot be had before a
 * table is touched. AdaptHashSizes works out both table sizes from the limits stored by
 * SetAdaptiveSizes and issues them as ordinary commands. The cache is kept in file-wide variables
 * that InstallCache alone replaces.
 */
#include "driver/commands/memory_commands.h"

#include <bit>
#include <cinttypes>

#include "driver/console/game_files.h"
#include "driver/tools/tablebase_line.h"
#include "engine/eval/pawn_hash.h"
#include "engine/search/clock.h"
#include "engine/search/transposition.h"
#include "engine/state/number_text.h"
#include "engine/state/options.h"
#include "engine/state/output.h"
#include "platform/pages.h"
#include "tablebases/tablebases.h"

namespace pellik {
namespace {

using Bytes = std::int64_t;

constexpr Bytes kKilobyte = 1024;
constexpr Bytes kMegabyte = kKilobyte * kKilobyte;
constexpr Bytes kDefaultCacheSize = kMegabyte;

// The sizes between which "level" chooses, by how many nodes the machine searches in the time of a move.
std::int64_t adaptive_nps = 0;  // 0 for fixed sizes
Bytes adaptive_hash_min = 0;
Bytes adaptive_hash_max = 0;
Bytes adaptive_hashp_min = 0;
Bytes adaptive_hashp_max = 0;

// Set once tablebase files have been found. Until then each use of the command tries the path
// again.
bool egtb_enabled = false;
Bytes egtb_cache_size = kDefaultCacheSize;
// Pages from CommitPages, owned here and empty when there is no cache. The tablebase code is lent
// the same span, so the two must change together.
std::span<std::byte> egtb_cache;

// What the letters K and M in a word multiply it by.
std::int64_t ScaleOf(const std::string& word, std::int64_t thousand) {
  // The letters count wherever they stand in the word and in either case. With 1024, "64M" gives
  // 1,048,576; with 1000, "2M" gives 1,000,000.
  const auto has = [&](const char* letters) { return word.find_first_of(letters) != std::string::npos; };
  return (has("Kk") ? thousand : 1) * (has("Mm") ? thousand * thousand : 1);
}

Bytes ParseByteSize(const std::string& word) {
  constexpr Bytes kLargest = Bytes{1} << 60;
  const std::int64_t scale = ScaleOf(word, kKilobyte);
  // The number is clamped before it is multiplied, so the product stays within 2^60 either way and
  // cannot overflow. For "M" the scale is 2^20 and the number may reach 2^40. Negative sizes come
  // through and are left to the callers to handle.
  return std::clamp(ParseInt64(word), -kLargest / scale, kLargest / scale) * scale;
}

// The largest power of two of entries that fits the size in the command, if the table may be that size.
std::optional<std::size_t> EntriesAskedFor(const Command& command, const char* table, Bytes entry_size, Bytes least) {
  constexpr Bytes kMostEntries = 1 << 30;
  const Bytes size = ParseByteSize(command.Word(1));
  // This also turns away zero and negative sizes before the conversion to an unsigned type below.
  // `least` must be no smaller than entry_size, or the division could give 0 entries.
  if (size < least) {
    Print("ERROR.  Minimum %s size is %" PRId64 "K bytes.\n", table, least / kKilobyte);
    return std::nullopt;
  }
  // With entries of 64 bytes, a request for 100M is 1,638,400 entries, which is cut to 1,048,576,
  // a table of 64M.
  const std::size_t entries = std::bit_floor(static_cast<std::size_t>(std::min(size / entry_size, kMostEntries)));
  if (CanCommitPages(entries * entry_size)) return entries;
  Print("ERROR.  Not enough memory for a %s of that size.\n", table);
  return std::nullopt;
}

Bytes HashTableSize() { return static_cast<Bytes>(hash_table.All().size_bytes()); }
Bytes PawnHashTableSize() { return static_cast<Bytes>(PawnHashEntries() * kPawnHashEntryBytes); }

// When egtb_cache_size cannot be had, the failure is reported and the cache gets its default size.
void InstallCache(unsigned message_class, const char* failure) {
  // The tablebase code must let go of the old cache before its pages are released, or it would be
  // left with a span over memory that is gone. The span here is emptied too, because a size of 0
  // returns early and means no cache.
  tablebases::SetTablebaseCache({});
  if (!egtb_cache.empty()) ReleasePages(egtb_cache.data(), egtb_cache.size());
  egtb_cache = {};
  if (egtb_cache_size == 0) return;
  if (egtb_cache_size < 0 || !CanCommitPages(egtb_cache_size)) {
    PrintAndLog(message_class, "%s", failure);
    // The size itself is overwritten, so that later reports show the default and not the size that
    // was refused.
    egtb_cache_size = kDefaultCacheSize;
  }
  egtb_cache = {static_cast<std::byte*>(CommitPages(egtb_cache_size)), static_cast<std::size_t>(egtb_cache_size)};
  tablebases::SetTablebaseCache(egtb_cache);
}

void EnableTablebases() {
  PrintAndLog(kGeneral, "EGTB access enabled\nusing tbpath=%s\n", directories.tb_path.c_str());
  search_options.egtb_pieces = tablebases::InitTablebases(directories.tb_path);
  PrintAndLog(kGeneral, "%d piece tablebase files found\n", search_options.egtb_pieces);
  if (const std::size_t egtb_memory = tablebases::TablebaseMemory(); egtb_memory != 0) {
    // Adding 1023 rounds up to whole kilobytes: 1025 bytes are shown as 2.
    PrintAndLog(kGeneral, "%zukb of RAM used for TB indices and decompression tables\n", (egtb_memory + 1023) / 1024);
  }
  egtb_enabled = search_options.egtb_pieces != 0;
  if (egtb_enabled) InstallCache(kGeneral, "ERROR  EGTB cache malloc failed\n");
}

}  // namespace

// Without an argument the size is just reported. A refused size keeps the old table and skips the
// report. The figure printed is taken from the table, so it shows the rounding down to a power of
// two.
void SetHashSize(const Command& command) {
  if (command.ArgumentCount() > 0) {
    const auto buckets = EntriesAskedFor(command, "hash table", sizeof(HashBucket), 48 * kKilobyte);
    if (!buckets) return;
    hash_table.Resize(*buckets);
    ForgetPawnStructures();
  }
  PrintAndLog(kGeneral, "hash table memory = %s bytes.\n", FormatSize(HashTableSize()).c_str());
}

void SetPawnHashSize(const Command& command) {
  if (command.ArgumentCount() > 0) {
    const auto entries = EntriesAskedFor(command, "pawn hash table", kPawnHashEntryBytes, 16 * kKilobyte);
    if (!entries) return;
    ResizePawnHash(*entries);
  }
  PrintAndLog(kGeneral, "pawn hash table memory = %s bytes.\n", FormatSize(PawnHashTableSize()).c_str());
}

void SetAdaptiveSizes(const Command& command) {
  constexpr const char* kUsage = "usage:  adaptive NPS min max\n";
  constexpr double kFastestMachine = 1e10;
  if (command.ArgumentCount() > 5) return Print(kUsage);
  if (command.LacksCounts(5, kUsage)) return;
  // The speed may have a fraction, and its letters count in thousands, unlike those of the sizes:
  // "1.5M" is 1,500,000 nodes per second.
  const double nps = ParseFraction(command.Word(1)) * static_cast<double>(ScaleOf(command.Word(1), 1000));
  // The limit is applied while the value is still a double, since converting one beyond the range
  // of the integer type is undefined.
  adaptive_nps = static_cast<std::int64_t>(std::min(nps, kFastestMachine));
  adaptive_hash_min = ParseByteSize(command.Word(2));
  adaptive_hash_max = ParseByteSize(command.Word(3));
  adaptive_hashp_min = ParseByteSize(command.Word(4));
  adaptive_hashp_max = ParseByteSize(command.Word(5));
  PrintAndLog(kGeneral, "adaptive estimated NPS =  %s\n", FormatSize(adaptive_nps, 1000).c_str());
  PrintAndLog(kGeneral, "adaptive minimum hsize =  %s\n", FormatSize(adaptive_hash_min).c_str());
  PrintAndLog(kGeneral, "adaptive maximum hsize =  %s\n", FormatSize(adaptive_hash_max).c_str());
  PrintAndLog(kGeneral, "adaptive minimum psize =  %s\n", FormatSize(adaptive_hashp_min).c_str());
  PrintAndLog(kGeneral, "adaptive maximum psize =  %s\n", FormatSize(adaptive_hashp_max).c_str());
}

void AdaptHashSizes() {
  // A speed of 0 means that the sizes are fixed, and the tables are not resized under a running
  // search.
  if (adaptive_nps == 0 || IsSearching()) return;
  AllocateMoveTime(ThinkKind::kNormal);
  // Read after AllocateMoveTime, which has to set the time first. At 10 seconds and 1,000,000
  // nodes per second this is 10,000,000 / 16 * 32, or 20,000,000 bytes.
  const Bytes wanted = shared.time_target / kSecond * adaptive_nps / 16 * 32;
  // The maximum is applied last and so wins if the two limits are the wrong way round, a case that
  // std::clamp does not allow.
  ExecuteCommand(Format("hash=%" PRId64, std::min(std::max(wanted, adaptive_hash_min), adaptive_hash_max)));

  // The pawn hash table goes as far into its range as the transposition table has gone into its own.
  const auto range = static_cast<float>(adaptive_hash_max - adaptive_hash_min);
  // The table's real size is used, as the command above may have rounded it down, even below the
  // minimum, or refused it; hence the clamp. With limits of 16M and 80M and a table of 32M the
  // share is 0.25, and pawn limits of 4M and 12M then give 4M + 2M = 6M. An empty range gives 0
  // instead of a division by zero.
  const float share =
      range > 0 ? std::clamp(static_cast<float>(HashTableSize() - adaptive_hash_min) / range, 0.0F, 1.0F) : 0;
  const auto extra = static_cast<Bytes>(share * static_cast<float>(adaptive_hashp_max - adaptive_hashp_min));
  ExecuteCommand(Format("hashp=%" PRId64, adaptive_hashp_min + std::max<Bytes>(extra, 0)));
}

void SetCacheSize(const Command& command) {
  constexpr unsigned kCacheErrorClass = 2095;
  // Stored first, because InstallCache takes the size from this variable. A size of 0 leaves no
  // cache, and a negative one falls back to the default.
  egtb_cache_size = ParseByteSize(command.Word(1));
  InstallCache(kCacheErrorClass, "ERROR:  unable to malloc specified cache size, using default\n");
  PrintAndLog(kGeneral, "EGTB cache memory = %s bytes.\n", FormatSize(egtb_cache_size).c_str());
}

void UseTablebases(const Command& command) {
  // The first use switches the tablebases on, whatever its arguments. After that, a lone number
  // limits the pieces, from 0 to 5; 0 does not clear egtb_enabled, so the limit can be raised
  // again without another search for files.
  if (!egtb_enabled) return EnableTablebases();
  if (command.ArgumentCount() == 0) PrintTablebaseLine();
  if (command.ArgumentCount() == 1) search_options.egtb_pieces = std::clamp(command.Number(1), 0, 5);
}

void PrintMemoryUse() {
  PrintAndLog(kGeneral, "hash table memory =      %s bytes.\n", FormatSize(HashTableSize()).c_str());
  PrintAndLog(kGeneral, "pawn hash table memory = %s bytes.\n", FormatSize(PawnHashTableSize()).c_str());
  PrintAndLog(kGeneral, "EGTB cache memory =      %s bytes.\n", FormatSize(egtb_cache_size).c_str());
}

}  // namespace pellik
