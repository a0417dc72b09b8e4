// Every command word, in the order in which they are tried. The order decides what a shortened word means.
#pragma once

#include <span>

#include "driver/console/command.h"

namespace pellik {

std::span<const CommandRow> CommandTable();

}  // namespace pellik
