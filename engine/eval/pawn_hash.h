// The pawn hash table: the pawn structure is worked out once for each arrangement of the pawns.
// All threads share it without a lock.
#pragma once

#include <cstddef>

#include "engine/state/search_tree.h"

namespace pellik {

// Sizes are asked for and reported at so many bytes an entry.
inline constexpr std::size_t kPawnHashEntryBytes = 40;
inline constexpr std::size_t kDefaultPawnHashEntries = 1 << 15;

// Replaces the table by an empty one; `entries` is a power of two. Not during a search.
void ResizePawnHash(std::size_t entries);
std::size_t PawnHashEntries();

// Empties the table, and the root tree's copy of an entry.
void ForgetPawnStructures();

// Starts to load the entry that the evaluation is about to need.
void PrefetchPawnEntry(const Position& position);

void FetchPawnEntry(const Position& position, PawnHashEntry& entry);

// The entry for the tree's position.
inline const PawnHashEntry& LookUpPawns(SearchTree& tree) {
  if (tree.pawn_entry.key != tree.position.pawn_hash_key) FetchPawnEntry(tree.position, tree.pawn_entry);
  return tree.pawn_entry;
}

}  // namespace pellik
