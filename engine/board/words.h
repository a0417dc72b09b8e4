// Cutting a line of text into words, and reading numbers from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellik {

using Words = std::vector<std::string>;

inline constexpr std::size_t kMaxTokens = 255;

// The text cut at every run of delimiters. Words beyond kMaxTokens are not taken.
Words SplitTokens(std::string_view text, std::string_view delimiters);

// Whether the token is the word or a leading part of it.
inline bool MatchCommandWord(std::string_view word, std::string_view token) {
  return !token.empty() && word.starts_with(token);
}

inline bool HasText(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The file name with the extension appended, unless it holds it already.
inline std::string WithExtension(const std::string& name, const char* extension) {
  return HasText(name, extension) ? name : name + extension;
}

// The decimal number that the text begins with, or 0. A number too large for its type gives the nearest that fits.
int ParseInt(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
// The same with a fraction. The result is finite and small enough to be scaled into a 64-bit integer.
double ParseFraction(std::string_view text);

}  // namespace pellik
