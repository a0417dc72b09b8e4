// The analysis mode: the game position is searched without end, and searched anew after every line that changes it.
#pragma once

namespace pellik {

// Returns at "exit" or at the end of the input.
void RunAnalyzeMode();

}  // namespace pellik
