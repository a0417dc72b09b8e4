// Annotation: the games of a PGN file, with the engine's variations where it disagrees, as PGN, HTML or LaTeX.
#pragma once

#include "driver/console/command.h"

namespace pellik {

void AnnotateGame(const Command& command);

}  // namespace pellik
