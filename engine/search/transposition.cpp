/*
 * Looks up, stores and ages search results in a shared table. A probe consults the deep entry of
 * the bucket first and the always-replace entry only if that did not settle the node; a store
 * picks between the same two by age and depth. Before a think, PrepareHashForThink strips values
 * that no longer hold, while the moves stay for ordering.
 */
#include "engine/search/transposition.h"

#include "engine/eval/kings.h"
#include "engine/eval/pawn_hash.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

constexpr unsigned kOldestAge = 7;

// Moves a mate score so many plies further away.
int DelayMate(int value, int plies) {
  // Scores count from the root, entries from their own position. Mated at ply 8 is -32760; stored
  // from ply 5 it becomes -32764, and read at ply 3 it is -32762, mated at ply 6: three plies on
  // in each case.
  return value > kMateThreshold ? value - plies : value < -kMateThreshold ? value + plies : value;
}

HashWord WithAge(HashWord word, unsigned age) {
  // Exclusive-or with old ^ new turns the old field into the new one and leaves the other bits
  // alone.
  return {word.bits ^ std::uint64_t{word.age() ^ age} << HashWord::kAgeShift};
}

HashWord WithMove(HashWord word, Move move) {
  return {word.bits ^ std::uint64_t{word.move().word ^ move.word} << HashWord::kMoveShift};
}

HashWord WithoutBound(HashWord word) {
  // The depth is kept, so the entry still holds its place against shallower results, but without a
  // bound it can no longer cut off.
  return HashWord::Of(kNoBound, 0, word.depth(), word.move(), word.threat(), word.age());
}

// Adds what the entry knows to the probe, and answers whether that settles the node.
bool Consult(HashEntry& entry, Key key, const Node& node, int null_reduction, HashProbe& probe) {
  const auto [stored_key, word] = entry.Read();
  if (stored_key != key) return false;
  // An entry that is still being met takes the current age, so a store will not treat it as stale.
  if (word.age() != shared.hash_age) entry.Write(key, WithAge(word, shared.hash_age));

  if (!probe.move) probe.move = word.move();
  probe.threat = word.threat();
  const Bound type = word.type();
  // An exact entry passes this test too, since kExact contains the upper bound's bit.
  if ((type & kUpperBound) != 0 && word.depth() >= node.depth - null_reduction && word.value() < node.beta) {
    probe.avoid_null = true;
  }
  // The move and the threat are useful from any depth; a value counts only if it was searched at
  // least as deep as the node asks.
  if (word.depth() < node.depth) return false;

  const int value = DelayMate(word.value(), node.ply - kRootPly);
  if (type == kExact) {
    probe.value = value;
    probe.from_tablebase = word.depth() == kTablebaseDepth;
  } else if (type == kUpperBound && value <= node.alpha) {
    // A bound answers with the edge of the window, not its own value: a lower bound of 80 against
    // a beta of 50 gives 50, and against a beta of 100 it settles nothing.
    probe.value = node.alpha;
  } else if (type == kLowerBound && value >= node.beta) {
    probe.value = node.beta;
  } else {
    return false;
  }
  probe.cutoff = type;
  return true;
}

void ClearHashBounds() {
  const auto clear = [](HashEntry& entry) {
    const auto [key, word] = entry.Read();
    entry.Write(key, WithoutBound(word));
  };
  for (HashBucket& bucket : hash_table.All()) {
    clear(bucket.depth_preferred);
    std::ranges::for_each(bucket.always_replace, clear);
  }
}

}  // namespace

HashProbe ProbeTransposition(Key key, const Node& node, int null_reduction) {
  HashBucket& bucket = hash_table[key];
  HashProbe probe;
  if (!Consult(bucket.depth_preferred, key, node, null_reduction, probe)) {
    Consult(AlwaysReplaceEntry(bucket, key), key, node, null_reduction, probe);
  }
  return probe;
}

void StoreTransposition(Key key, const Node& node, Bound type, int value, Move move) {
  const HashWord word =
      HashWord::Of(type, DelayMate(value, kRootPly - node.ply), node.depth, move, node.mate_threat, shared.hash_age);
  HashBucket& bucket = hash_table[key];
  const auto [old_key, old_word] = bucket.depth_preferred.Read();
  const bool is_stale = old_word.age() != 0 && old_word.age() != shared.hash_age;
  // At age 3, an entry of age 3 and depth 40 sends a result of depth 8 to the other home, but one
  // of age 2 gives way to it. Equal depth replaces.
  if (!is_stale && node.depth < old_word.depth()) return AlwaysReplaceEntry(bucket, key).Write(key, word);

  // The displaced entry moves to the home that its own key selects, or later probes would miss it.
  if (old_key != key) AlwaysReplaceEntry(bucket, old_key).Write(old_key, old_word);
  bucket.depth_preferred.Write(key, word);
}

Move ProbeHashForPv(const FullPosition& full) {
  // The window is wider than any value the word can hold, so neither kind of bound can settle the
  // probe.
  constexpr Node kNoBoundCutsOff = {-2 * kInfinity, 2 * kInfinity, 0, kRootPly, false};
  return ProbeTransposition(TableKey(full.position, full.wtm), kNoBoundCutsOff, 0).move;
}

void InstallPvMove(const FullPosition& full, Move move) {
  const Key key = TableKey(full.position, full.wtm);
  HashBucket& bucket = hash_table[key];
  if (const auto deep = bucket.depth_preferred.Read(); deep.key == key && deep.word.age() != 0) {
    // Only the move changes; the bound, value and depth found by search remain usable.
    return bucket.depth_preferred.Write(key, WithMove(deep.word, move));
  }
  HashEntry& entry = AlwaysReplaceEntry(bucket, key);
  const auto [old_key, old_word] = entry.Read();
  entry.Write(key,
              old_key == key ? WithMove(old_word, move) : HashWord::Of(kNoBound, 0, 0, move, false, shared.hash_age));
}

void ResetHashTables() {
  hash_table.Clear();
  ForgetPawnStructures();
  shared.hash_age = 0;
}

void PrepareHashForThink(const SearchTree& tree) {
  // Kept from one think to the next, because entries are wrong only when the setting has changed
  // since they were made.
  static bool was_trojan_check = false;
  shared.trojan_check = IsTrojanAttackOnBoard(tree.position);
  if (shared.trojan_check != was_trojan_check) {
    if (shared.trojan_check) PrintAndLog(kGeneral, "              trojan check enabled\n");
    PrintAndLog(kGeneral, "              clearing hash tables\n");
    ClearHashBounds();
    ForgetPawnStructures();
  }
  was_trojan_check = shared.trojan_check;

  // From here on the evaluation depends on the fifty-move counter, which the key does not hold.
  if (tree.ply_state[0].fifty_moves > 80) {
    ClearHashBounds();
    PrintAndLog(kGeneral, "              clearing hash tables (50 moves fix)\n");
  }
}

// Runs 1 to 7 and then 1 again. It skips 0, which StoreTransposition does not count as stale.
void AdvanceHashAge() { shared.hash_age = shared.hash_age % kOldestAge + 1; }

}  // namespace pellik
