#include "engine/eval/pawn_hash.h"

#include <bit>

#include "engine/eval/pawns.h"
#include "engine/state/shared_block.h"
#include "engine/state/shared_table.h"

namespace pellik {
namespace {

// An entry as words: its key, then its data.
using EntryWords = std::array<std::uint64_t, 4>;

// The key is stored complemented and exclusive-ored with the data, so that neither an entry torn by another thread nor
// an empty one matches any pawns.
std::uint64_t Seal(const EntryWords& words) { return ~words[0] ^ words[1] ^ words[2] ^ words[3]; }

SharedTable<std::array<SharedWord, 4>> pawn_hash_table;

}  // namespace

void ResizePawnHash(std::size_t entries) { pawn_hash_table.Resize(entries); }
std::size_t PawnHashEntries() { return pawn_hash_table.size(); }

void ForgetPawnStructures() {
  pawn_hash_table.Clear();
  RootTree().ForgetPawnEntry();
}

void PrefetchPawnEntry(const Position& position) { Prefetch(&pawn_hash_table[position.pawn_hash_key]); }

void FetchPawnEntry(const Position& position, PawnHashEntry& entry) {
  auto& slot = pawn_hash_table[position.pawn_hash_key];
  EntryWords words = {position.pawn_hash_key, slot[1].Load(), slot[2].Load(), slot[3].Load()};
  if (slot[0].Load() != Seal(words)) {
    words = std::bit_cast<EntryWords>(AnalysePawns(position));
    slot[0].Store(Seal(words));
    for (std::size_t index = 1; index < words.size(); ++index) slot[index].Store(words[index]);
  }
  entry = std::bit_cast<PawnHashEntry>(words);
}

}  // namespace pellik
