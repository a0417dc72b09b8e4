/*
 * Formats in two passes: the first only measures, the second writes into a string of that length.
 */
#include "platform/format.h"

#include <algorithm>
#include <cstdio>

namespace pellik {

std::string Format(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = FormatArguments(format, arguments);
  va_end(arguments);
  return text;
}

std::string FormatArguments(const char* format, std::va_list arguments) {
  // A pass uses up the list it walks, so the measuring one gets a copy.
  std::va_list measured;
  va_copy(measured, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measured);
  va_end(measured);

  // A format error gives a negative length, and so an empty text.
  std::string text(std::max(length, 0), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

}  // namespace pellik
