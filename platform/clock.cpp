/*
 * Reads the steady clock, which a change of the system's time does not move, in whole
 * milliseconds.
 */
#include "platform/clock.h"

#include <chrono>

namespace pellik {

std::int64_t ReadTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

}  // namespace pellik
