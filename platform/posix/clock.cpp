/*
 * Takes the processor time from std::clock and the date from the local time zone.
 */
#include "platform/clock.h"

#include <ctime>

namespace pellik {

double ReadProcessSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

Date ReadLocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace pellik
