// Whether the search must end now.
#pragma once

#include <cstdint>

#include "engine/state/search_tree.h"

namespace pellik {

// `nodes` is what the caller knows to have been searched; `tree` holds the root move that it works under. Between two
// root moves, a search that is past its target stops sooner than inside one. The caller holds root_lock.
bool IsSearchTimeUp(const SearchTree& tree, std::uint64_t nodes, bool is_between_moves);

// The main thread's look at the world from inside the search: it serves the input that waits, and stops the search
// when its time is up, which it answers.
bool HeedInputAndClock(const SearchTree& tree, std::uint64_t nodes, int ply);

// Sets the number of nodes between two such looks from the speed of the search and the time it has left, `elapsed`
// hundredths after its start.
void SpaceTimeChecks(std::uint64_t nodes, int elapsed);

}  // namespace pellik
