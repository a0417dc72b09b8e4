// Everything the engine says goes through here: to standard output, to the log file, or by its class to both.
// Each call flushes, since a front end waits for the line.
#pragma once

#include "engine/state/shared_block.h"
#include "platform/file.h"
#include "platform/format.h"

namespace pellik {

// A message is shown when its class shares a bit with the display mask.
enum MessageClass : unsigned {
  kTimeClass = 1,
  kChangesClass = 2,
  kVariationClass = 4,
  kStatsClass = 8,
  kExtendedStatsClass = 16,
  kMovesClass = 32,
  kMoveNumberClass = 64,
  kGeneral = 128,
  kNodesClass = 256,
  kPly1Class = 512,
  kAlways = 4095,
};

inline bool IsDisplayed(unsigned message_class) { return (shared.display_mask & message_class) != 0; }

// Nothing is logged while it is not open.
inline File log_file;

// In a fast game only the class kAlways is copied to the log.
PELLIK_PRINTF(2, 3) void PrintAndLog(unsigned message_class, const char* format, ...);

PELLIK_PRINTF(1, 2) void Print(const char* format, ...);
PELLIK_PRINTF(1, 2) void Log(const char* format, ...);

// For a line that a program will read: ends the line before it, if a message has left that open.
void BeginFreshLine();

}  // namespace pellik
