// Scores, counts, sizes and times as the engine prints them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/board/square.h"

namespace pellik {

inline constexpr const char* kVersion = "22.0";

// A score for `wtm`, shown from white's view: seven columns wide, or short and with its sign.
std::string FormatScore(int value, Side wtm);
std::string FormatScoreSigned(int value, Side wtm);

// 999, 12K, 2.3M
std::string FormatCount(std::uint64_t count);

// Five columns wide, in K or M of `unit`.
std::string FormatSize(std::uint64_t value, std::uint64_t unit = 1024);

// Hundredths of a second: as seconds below a minute, then as minutes:seconds.
std::string FormatClockTime(int time);
std::string FormatClockTimePadded(int time);

std::string FormatHoursMinutes(int time);

}  // namespace pellik
