#include "tablebases/block_cache.h"

#include <memory>
#include <mutex>
#include <optional>

#include "platform/spin_lock.h"

namespace pellik::tablebases {
namespace {

// The table, its side and the number of the block.
using BlockKey = std::uint64_t;

struct CacheEntry {
  BlockKey key;
  CacheEntry* lru_next;  // the next older one, or the next free one
  CacheEntry* lru_prev;
  CacheEntry* bucket_next;
  std::byte* data;
};

struct CacheBucket {
  SpinLock lock;
  CacheEntry* head = nullptr;
};

// Each block brings a bucket with it, which keeps the chains short in a cache of any size.
constexpr std::size_t kOverheadPerBlock = 56;
static_assert(sizeof(CacheEntry) + sizeof(CacheBucket) <= kOverheadPerBlock);

// The caller's buffer holds all the buckets, then all the entries, then all the slots.
struct BlockCache {
  std::size_t entry_count = 0;
  CacheBucket* buckets = nullptr;
  CacheEntry* entries = nullptr;
  std::byte* slots = nullptr;

  alignas(kCacheLineSize) SpinLock cache_lock;
  CacheEntry* lru_head = nullptr;
  CacheEntry* lru_tail = nullptr;
  CacheEntry* free_list = nullptr;
  // The others have never been touched, so a large cache costs no memory until it fills.
  std::size_t entries_begun = 0;
};

constinit BlockCache cache;

BlockKey KeyOf(TableHalf half, std::uint32_t block) { return (BlockKey{2} * half.table_id + half.side) << 32 | block; }

CacheBucket& BucketOf(BlockKey key) {
  constexpr std::uint64_t kGoldenRatio = 0x9E37'79B9'7F4A'7C15;
  const std::uint64_t fraction = key * kGoldenRatio >> 32;
  return cache.buckets[fraction * cache.entry_count >> 32];
}

void LinkAsNewest(CacheEntry& entry) {
  entry.lru_prev = nullptr;
  entry.lru_next = cache.lru_head;
  (cache.lru_head != nullptr ? cache.lru_head->lru_prev : cache.lru_tail) = &entry;
  cache.lru_head = &entry;
}

void UnlinkFromLru(CacheEntry& entry) {
  (entry.lru_prev != nullptr ? entry.lru_prev->lru_next : cache.lru_head) = entry.lru_next;
  (entry.lru_next != nullptr ? entry.lru_next->lru_prev : cache.lru_tail) = entry.lru_prev;
}

void UnlinkFromBucket(CacheBucket& bucket, CacheEntry& entry) {
  CacheEntry** link = &bucket.head;
  while (*link != &entry) link = &(*link)->bucket_next;
  *link = entry.bucket_next;
}

CacheEntry* TakeUnusedEntry() {
  if (CacheEntry* const entry = cache.free_list) {
    cache.free_list = entry->lru_next;
    return entry;
  }
  if (cache.entries_begun == cache.entry_count) return nullptr;
  const std::size_t number = cache.entries_begun++;
  CacheEntry* const entry = std::construct_at(cache.entries + number);
  entry->data = cache.slots + number * kSlotSize;
  return entry;
}

CacheEntry* TryToTakeEntry() {
  std::unique_lock cache_lock(cache.cache_lock);
  if (CacheEntry* const entry = TakeUnusedEntry()) return entry;
  if (cache.lru_tail == nullptr) return nullptr;

  // The bucket must be locked first, and by then the oldest block may be another.
  CacheBucket& bucket = BucketOf(cache.lru_tail->key);
  cache_lock.unlock();
  const std::scoped_lock bucket_lock(bucket.lock);
  cache_lock.lock();
  CacheEntry* const oldest = cache.lru_tail;
  if (oldest == nullptr || &BucketOf(oldest->key) != &bucket) return nullptr;
  UnlinkFromLru(*oldest);
  cache_lock.unlock();
  UnlinkFromBucket(bucket, *oldest);
  return oldest;
}

// With fewer entries than threads, all of them may be being filled; then one is waited for.
CacheEntry& TakeEntry() {
  for (SpinWait wait;; wait.Pause()) {
    if (CacheEntry* const entry = TryToTakeEntry()) return *entry;
  }
}

void FreeEntry(CacheEntry& entry) {
  const std::scoped_lock lock(cache.cache_lock);
  entry.lru_next = cache.free_list;
  cache.free_list = &entry;
}

// Two threads that miss the same block both insert it. The copies are alike, and the older one ages out.
void InsertEntry(CacheEntry& entry, BlockKey key) {
  entry.key = key;
  CacheBucket& bucket = BucketOf(key);
  const std::scoped_lock bucket_lock(bucket.lock);
  entry.bucket_next = bucket.head;
  bucket.head = &entry;
  const std::scoped_lock cache_lock(cache.cache_lock);
  LinkAsNewest(entry);
}

// Where a table's entry lies in its block.
struct Place {
  std::size_t offset;
  bool wide;
};

int ReadStored(const CacheEntry& entry, Place place) {
  const auto byte = [&](int index) { return std::to_integer<int>(entry.data[place.offset + index]); };
  return place.wide ? static_cast<std::int16_t>(byte(0) | byte(1) << 8) : static_cast<std::int8_t>(byte(0));
}

std::optional<int> ReadFromCache(BlockKey key, Place place) {
  CacheBucket& bucket = BucketOf(key);
  const std::scoped_lock bucket_lock(bucket.lock);
  CacheEntry* entry = bucket.head;
  while (entry != nullptr && entry->key != key) entry = entry->bucket_next;
  if (entry == nullptr) return std::nullopt;
  const int stored = ReadStored(*entry, place);
  const std::scoped_lock cache_lock(cache.cache_lock);
  UnlinkFromLru(*entry);
  LinkAsNewest(*entry);
  return stored;
}

// Kept out of line, so that a hit does not pay for the registers of a miss.
[[gnu::noinline]] int ReadFromFile(TableFiles& files, std::uint32_t block, Place place) {
  CacheEntry& entry = TakeEntry();
  if (!ReadTableBlock(files, block, BlockSlot(entry.data, kSlotSize))) {
    FreeEntry(entry);
    return tb_unavailable;
  }
  const int stored = ReadStored(entry, place);
  InsertEntry(entry, KeyOf(files.half, block));
  return stored;
}

}  // namespace

bool SetTablebaseCache(std::span<std::byte> buffer) {
  CloseTablebaseFiles();
  cache.entry_count = buffer.size() / (kSlotSize + kOverheadPerBlock);
  cache.buckets = reinterpret_cast<CacheBucket*>(buffer.data());
  cache.entries = reinterpret_cast<CacheEntry*>(cache.buckets + cache.entry_count);
  cache.slots = buffer.data() + cache.entry_count * kOverheadPerBlock;
  LinkTablebaseCache();
  return buffer.size() >= kOverheadPerBlock;
}

bool HasBlockCache() { return cache.entry_count != 0; }

void LinkTablebaseCache() {
  std::uninitialized_default_construct_n(cache.buckets, cache.entry_count);
  cache.lru_head = cache.lru_tail = cache.free_list = nullptr;
  cache.entries_begun = 0;
}

int ProbeTableEntry(TableFiles& files, std::uint64_t index) {
  const TablebaseDescriptor& table = files.Descriptor();
  const std::uint64_t position = index * table.EntryBytes();
  const auto block = static_cast<std::uint32_t>(position / kBlockSize);
  const Place place = {position % kBlockSize, table.Is(kWideEntries)};
  if (const std::optional<int> stored = ReadFromCache(KeyOf(files.half, block), place)) return *stored;
  return ReadFromFile(files, block, place);
}

}  // namespace pellik::tablebases
