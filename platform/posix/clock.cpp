#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace pellik {

std::int64_t ReadTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

double ReadProcessSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

Date ReadLocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace pellik
