/*
 * Cuts text into owned strings and reads numbers from text, giving 0 where it starts with none.
 */
#include "engine/board/words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace pellik {

Words SplitTokens(std::string_view text, std::string_view delimiters) {
  Words words;
  std::size_t start = text.find_first_not_of(delimiters);
  while (start != std::string_view::npos && words.size() < kMaxTokens) {
    const std::size_t end = text.find_first_of(delimiters, start);
    words.emplace_back(text.substr(start, end - start));
    // After the last word `end` is npos, so substr takes the rest and this search finds nothing.
    start = text.find_first_not_of(delimiters, end);
  }
  return words;
}

int ParseInt(std::string_view text) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  // The range leaves out the lowest int, so the result can be negated without overflow.
  return static_cast<int>(std::clamp<std::int64_t>(ParseInt64(text), -kLargest, kLargest));
}

std::int64_t ParseInt64(std::string_view text) { return std::strtoll(std::string(text).c_str(), nullptr, 10); }

double ParseFraction(std::string_view text) {
  constexpr double kLargest = 1e12;
  const double number = std::strtod(std::string(text).c_str(), nullptr);
  // strtod also reads "nan", which clamp would let through.
  return std::isnan(number) ? 0 : std::clamp(number, -kLargest, kLargest);
}

}  // namespace pellik
