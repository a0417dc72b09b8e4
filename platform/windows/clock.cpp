#include "platform/clock.h"

#include <windows.h>

namespace pellik {
namespace {

constexpr double kFileTimeUnitsPerSecond = 1e7;

double ToSeconds(FILETIME time) {
  return static_cast<double>(std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) / kFileTimeUnitsPerSecond;
}

}  // namespace

// std::clock would not do: on Windows it tells the time gone by.
double ReadProcessSeconds() {
  FILETIME started{};
  FILETIME ended{};
  FILETIME in_system{};
  FILETIME in_program{};
  GetProcessTimes(GetCurrentProcess(), &started, &ended, &in_system, &in_program);
  return ToSeconds(in_system) + ToSeconds(in_program);
}

Date ReadLocalDate() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay};
}

}  // namespace pellik
