// The cache of plain blocks through which every entry is read, shared by all threads. The block that was used least
// recently makes room for a new one.
//
// A bucket's lock guards its chain and the blocks on it; the cache lock guards the order of use and the free entries.
// The bucket's is taken first, and nobody holds two. A block is read and decoded under neither: its entry is on no list
// meanwhile, so no other thread can reach it.
#pragma once

#include <cstdint>

#include "tablebases/table_files.h"

namespace pellik::tablebases {

bool HasBlockCache();

// Makes the installed cache empty. No thread may be probing.
void LinkTablebaseCache();

// The signed byte or word that is stored at an index below the entry count, or tb_unavailable when its block cannot be
// had. Needs a cache.
int ProbeTableEntry(TableFiles& files, std::uint64_t index);

}  // namespace pellik::tablebases
