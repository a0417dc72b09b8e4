// The transposition table: what earlier searches have found out about a position. All threads share it without a lock.
//
// A key has two homes in its bucket: an entry that keeps the deepest result of the current think, and one of two
// entries that take whatever comes.
#pragma once

#include "engine/state/shared_block.h"
#include "engine/state/shared_table.h"

namespace pellik {

enum Bound : unsigned { kNoBound = 0, kLowerBound = 1, kUpperBound = 2, kExact = kLowerBound | kUpperBound };

// The depth of a value that came from the tablebases: beyond that of any search.
inline constexpr int kTablebaseDepth = 256;

// What an entry says, in one word. A mate score is kept as the distance from its position, not from the root.
struct HashWord {
  static constexpr int kValueOffset = 65536;
  static constexpr int kDepthShift = 17;
  static constexpr int kMoveShift = 32;
  static constexpr int kThreatShift = 58;
  static constexpr int kTypeShift = 59;
  static constexpr int kAgeShift = 61;

  std::uint64_t bits;

  static HashWord Of(Bound type, int value, int depth, Move move, bool threat, unsigned age) {
    return {std::uint64_t{age} << kAgeShift | std::uint64_t{type} << kTypeShift |
            std::uint64_t{threat} << kThreatShift | std::uint64_t{move.word} << kMoveShift |
            static_cast<unsigned>(depth << kDepthShift | (value + kValueOffset))};
  }

  int value() const { return static_cast<int>(bits & ((1 << kDepthShift) - 1)) - kValueOffset; }
  int depth() const { return static_cast<int>(static_cast<std::uint32_t>(bits) >> kDepthShift); }
  Move move() const { return {static_cast<std::uint32_t>(bits >> kMoveShift) & ((1 << kMoveBits) - 1)}; }
  bool threat() const { return (bits >> kThreatShift & 1) != 0; }
  Bound type() const { return static_cast<Bound>(bits >> kTypeShift & kExact); }
  unsigned age() const { return static_cast<unsigned>(bits >> kAgeShift); }
};

// The key is stored exclusive-ored with the word, so an entry torn by another thread matches nothing.
class HashEntry {
 public:
  struct Content {
    Key key;
    HashWord word;
  };

  Content Read() {
    const std::uint64_t bits = word_.Load();
    return {sealed_key_.Load() ^ bits, {bits}};
  }
  void Write(Key key, HashWord word) {
    word_.Store(word.bits);
    sealed_key_.Store(key ^ word.bits);
  }

 private:
  SharedWord word_;
  SharedWord sealed_key_;
};

struct HashBucket {
  HashEntry depth_preferred;
  std::array<HashEntry, 2> always_replace;
};

inline constexpr std::size_t kDefaultHashBuckets = 1 << 16;

inline SharedTable<HashBucket> hash_table;

inline Key TableKey(const Position& position, Side wtm) {
  return wtm == kWhite ? position.hash_key : ~position.hash_key;
}

// Chosen by the bit of the key just above those that choose the bucket.
inline HashEntry& AlwaysReplaceEntry(HashBucket& bucket, Key key) {
  return bucket.always_replace[(key & hash_table.size()) != 0 ? 1 : 0];
}

// Starts to load the bucket, which is seldom in the processor's cache.
inline void PrefetchTransposition(Key key) {
  HashBucket& bucket = hash_table[key];
  Prefetch(&bucket.depth_preferred);
  Prefetch(&bucket.always_replace[1]);
}

struct HashProbe {
  Move move = kNoMove;
  bool threat = false;
  bool avoid_null = false;  // a search as deep as the null move's would be has failed low here
  Bound cutoff = kNoBound;  // the kind of entry that makes a search of the node needless
  int value = 0;            // with a cutoff
  bool from_tablebase = false;
};

// `null_reduction` is the depth that a null move would save at the node.
HashProbe ProbeTransposition(Key key, const Node& node, int null_reduction);

void StoreTransposition(Key key, const Node& node, Bound type, int value, Move move);

// The table's move for the position. It need not be legal: two positions can share a key.
Move ProbeHashForPv(const FullPosition& full);

// Makes the table suggest the move in that position, without giving it a value.
void InstallPvMove(const FullPosition& full, Move move);

// What follows needs the helper threads parked.

// Empties the transposition table and the pawn hash table.
void ResetHashTables();

// Forgets the values that the position about to be searched has made wrong. The moves stay.
void PrepareHashForThink(const SearchTree& tree);

// Entries of earlier thinks give way to those of the new one, however deep they are.
void AdvanceHashAge();

}  // namespace pellik
