// The answer to "." during a search: one line for a front end; for a person, where each thread stands in the tree.
#pragma once

namespace pellik {

// `ply` is the one that the main thread has reached.
void PrintSearchStatus(int ply);

}  // namespace pellik
