// How long a move may take, and the running of the two clocks.
#pragma once

#include "engine/state/shared_block.h"

namespace pellik {

TimeReading ReadCentiseconds();

// A count of hundredths as a duration: limited to what a clock can show.
inline int AsDuration(std::int64_t time) {
  return static_cast<int>(std::clamp<std::int64_t>(time, -kMaxDuration, kMaxDuration));
}

// Since the current search began.
inline int ElapsedAt(TimeReading moment) { return AsDuration(moment - shared.search_start); }
inline int Elapsed() { return ElapsedAt(ReadCentiseconds()); }

enum class ThinkKind { kNormal, kPuzzle };

// Sets the time target, which a search may pass when it is in trouble, and the hard limit, which it may not.
void AllocateMoveTime(ThinkKind kind);

enum class Player { kEngine, kOpponent };

void ChargeClockAfterMove(int used, Player player);

}  // namespace pellik
