// Errors in setting up the tablebases end the process: an engine that silently played without the tables it was given
// would be worse.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/format.h"

namespace pellik::tablebases {

[[noreturn]] inline void FailSetUp(const std::string& message) {
  std::printf("*** %s\n", message.c_str());
  std::exit(1);
}

template <typename T>
std::unique_ptr<T> AllocCounted() {
  std::unique_ptr<T> object(new (std::nothrow) T());
  if (!object) FailSetUp(Format("Cannot allocate %zu bytes of memory", sizeof(T)));
  return object;
}

}  // namespace pellik::tablebases
