// Memory straight from the system, for the large tables and the search blocks. See numa.h for placing it.
#pragma once

#include <cstddef>

namespace pellik {

// Zero-filled pages. When the system has none to give, the process ends with its error code.
void* CommitPages(std::size_t bytes);

void ReleasePages(void* pages, std::size_t bytes);

// Whether so many bytes could be committed now: the question to ask before a size that a user has typed is tried.
bool CanCommitPages(std::size_t bytes);

}  // namespace pellik
