/*
 * Makes the process ignore SIGINT, so that an interrupt key does not end it.
 */
#include "platform/console.h"

#include <csignal>

namespace pellik {

void IgnoreInterruptSignal() { std::signal(SIGINT, SIG_IGN); }

}  // namespace pellik
