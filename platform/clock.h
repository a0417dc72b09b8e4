// The three clocks: a tick count for timing, the processor time used, and the calendar.
#pragma once

#include <cstdint>

namespace pellik {

// Milliseconds since some moment in the past; never runs backwards.
std::int64_t ReadTickCount();

// Seconds of processor time that the program has used.
double ReadProcessSeconds();

struct Date {
  int year;
  int month;  // 1 to 12
  int day;
};

Date ReadLocalDate();

}  // namespace pellik
