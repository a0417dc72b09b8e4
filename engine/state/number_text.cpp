/*
 * Turns scores, counts, sizes and times into short text for display. Both score formatters send
 * mate and infinity values through one helper and show the result from white's view.
 */
#include "engine/state/number_text.h"

#include <cinttypes>
#include <cstdlib>

#include "engine/state/shared_block.h"
#include "platform/format.h"

namespace pellik {
namespace {

bool IsOrdinaryScore(int value) { return std::abs(value) < kMateThreshold; }

std::string FormatMateOrInfinity(int value, Side wtm) {
  const bool white_wins = Signed(wtm, value) > 0;
  if (std::abs(value) >= kInfinity) return white_wins ? "+infnty" : "-infnty";
  const char* const sign = white_wins ? "" : "-";
  // These two values are 32766 and -32767. Other mates carry a number of at least two digits:
  // 32762 gives Mat03 with white to move and -Mat03 with black.
  if (value == kMateInOne || value == kMatedAtRoot) return Format("%sMate", sign);
  return Format("%sMat%.2d", sign, MovesToMate(value));
}

}  // namespace

std::string FormatScore(int value, Side wtm) {
  if (IsOrdinaryScore(value)) return Format("%7.2f", Signed(wtm, value) / 100.0);
  const std::string text = FormatMateOrInfinity(value, wtm);
  // A number that outgrows its two digits widens the text instead of moving it.
  const bool is_wide = std::abs(value) >= kInfinity || MovesToMate(value) >= 100;
  return Format("%*s", is_wide ? 8 : 7, text.c_str());
}

std::string FormatScoreSigned(int value, Side wtm) {
  return IsOrdinaryScore(value) ? Format("%+.2f", Signed(wtm, value) / 100.0) : FormatMateOrInfinity(value, wtm);
}

std::string FormatCount(std::uint64_t count) {
  if (count < 1000) return Format("%" PRIu64, count);
  // Thousands are cut off, not rounded: 1999 gives 1K.
  if (count < 1'000'000) return Format("%" PRIu64 "K", count / 1000);
  return Format("%.1fM", static_cast<float>(count) / 1e6F);
}

std::string FormatSize(std::uint64_t value, std::uint64_t unit) {
  if (value < unit) return Format("%5" PRIu64, value);
  // M appears only for whole multiples, so 1536 * 1024 bytes print as 1536K and not as a rounded
  // 1M.
  if (value % (unit * unit) == 0) return Format("%4" PRIu64 "M", value / (unit * unit));
  return Format("%4" PRIu64 "K", value / unit);
}

std::string FormatClockTime(int time) {
  // From a minute up the hundredths are dropped: 12345 gives 2:03.
  return time >= kMinute ? Format("%d:%02d", time / kMinute, time / kSecond % 60) : Format("%.2f", time / 100.0);
}

std::string FormatClockTimePadded(int time) { return Format("%6s", FormatClockTime(time).c_str()); }

std::string FormatHoursMinutes(int time) {
  // A clock that has run below zero shows as 0:00.
  const int minutes = std::max(time, 0) / kMinute;
  return Format("%3d:%02d", minutes / 60, minutes % 60);
}

}  // namespace pellik
