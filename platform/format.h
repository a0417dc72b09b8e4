// Formatted text as a value, with the format checked by the compiler.
#pragma once

#include <cstdarg>
#include <string>

// Marks a function whose parameter number `text` is a printf format for the parameters from number `first` on.
#ifdef __MINGW32__
#define PELLIK_PRINTF(text, first) [[gnu::format(gnu_printf, text, first)]]
#else
#define PELLIK_PRINTF(text, first) [[gnu::format(printf, text, first)]]
#endif

namespace pellik {

PELLIK_PRINTF(1, 2) std::string Format(const char* format, ...);
PELLIK_PRINTF(1, 0) std::string FormatArguments(const char* format, std::va_list arguments);

}  // namespace pellik
