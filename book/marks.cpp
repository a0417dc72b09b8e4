/*
 * Translates annotation marks into flags and back through one table.
 */
#include "book/marks.h"

namespace pellik {
namespace {

struct Mark {
  BookFlag flag;
  const char* text;
};

// Ordered from worst to best, because MarkText returns the first match.
constexpr Mark kMarks[] = {{kBlunder, "??"}, {kMistake, "?"}, {kEqual, "="}, {kGood, "!"}, {kBrilliant, "!!"}};

int FlagOf(std::string_view text) {
  const Mark* const mark = std::ranges::find(kMarks, text, &Mark::text);
  return mark == std::end(kMarks) ? 0 : mark->flag;
}

}  // namespace

int ParseAnnotationFlags(std::string_view text) {
  int flags = 0;
  while (!text.empty()) {
    // Two characters are tried first, lest "!!" be read as two "!". "!?" is not in the table, so
    // it is split into kGood | kMistake; an unknown character adds nothing.
    const std::string_view mark = text.substr(0, FlagOf(text.substr(0, 2)) != 0 ? 2 : 1);
    flags |= FlagOf(mark);
    text.remove_prefix(mark.size());
  }
  return flags;
}

const char* MarkText(int flags) {
  for (const auto [flag, text] : kMarks) {
    if ((flags & flag) != 0) return text;
  }
  return "";
}

}  // namespace pellik
