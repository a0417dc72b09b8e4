/*
 * Lets eight threads raise a plain int under one SpinLock and checks that no step is lost.
 */
#include "platform/spin_lock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace pellik {
namespace {

TEST(SpinLock, OnlyOneThreadHoldsItEvenWhenTheHolderLosesItsProcessor) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 100;
  SpinLock lock;
  int count = 0;
  const auto count_up = [&] {
    for (int round = 0; round < kRounds; ++round) {
      const std::scoped_lock held(lock);
      const int seen = count;
      // Giving up the processor between read and write invites the others in: without exclusion
      // they would read the same count, and the total would fall short of 800.
      std::this_thread::yield();
      count = seen + 1;
    }
  };
  std::vector<std::thread> threads(kThreads);
  for (std::thread& thread : threads) thread = std::thread(count_up);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(count, kThreads * kRounds);
}

}  // namespace
}  // namespace pellik
