/*
 * Checks the console functions on both kinds of redirected input: a pipe, through a probe program
 * that echoes what it reads, and a file put in place of this process's own stdin.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "tests/support/engine_process.h"

namespace pellik {
namespace {

TEST(Console, APipeIsWaitingWhenItHoldsBytesOrHasEndedAndPassesThemUnchanged) {
  const ScratchDirectory home;
  EngineProcess probe(home, {}, {}, PELLIK_CONSOLE_PROBE);
  probe.Await("(idle)");
  // These 22 bytes need at least three reads of the probe's 8-byte buffer.
  probe.SendRaw("more than a buffer\r\n\x1A\n");
  EXPECT_EQ(probe.Await("(idle)"), "more than a buffer\r\n\x1A\n(idle)");
  EXPECT_EQ(probe.Finish(), "");
  EXPECT_EQ(probe.ExitCode(), 0);
}

TEST(Console, AFileIsAlwaysWaiting) {
  const ScratchDirectory home;
  home.Write("input", "go\n");
  ASSERT_NE(std::freopen(home.Path("input").c_str(), "rb", stdin), nullptr);
  EXPECT_FALSE(IsStandardInputTerminal());
  std::array<char, 8> buffer;
  // The first read gets all of "go\n", the second the end of the file, which also counts as
  // waiting.
  for (const std::size_t count : {3, 0}) {
    EXPECT_TRUE(IsStandardInputWaiting());
    EXPECT_EQ(ReadStandardInput(buffer), count);
  }
  std::fclose(stdin);  // Windows removes no file that is open
}

}  // namespace
}  // namespace pellik
