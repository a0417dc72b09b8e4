/*
 * Feeds invented machines to the NUMA code and watches where it pins threads. Detect hands over
 * NotePinning in place of the system's call, so page allocation and helper threads leave their
 * masks in `pinned`, and NoteHome copies each helper's mask to `helper_homes`. Detect must come
 * first in a test, as it clears both lists and sets the layout that later calls use.
 */
#include "platform/numa.h"

#include <gmock/gmock.h>

#include "platform/pages.h"

namespace pellik {
namespace {

using testing::ElementsAre;

constexpr CpuMask kAnywhere = 0xFF;
// One list per thread: a helper starts with an empty one, so its last entry is its own home.
thread_local std::vector<CpuMask> pinned;
std::vector<CpuMask> helper_homes;

// Answers the mask that was in force before, which lets the caller restore it.
CpuMask NotePinning(CpuMask mask) {
  const CpuMask previous = pinned.empty() ? kAnywhere : pinned.back();
  pinned.push_back(mask);
  return previous;
}

std::string Detect(const Topology& topology) {
  pinned.clear();
  helper_homes.clear();
  testing::internal::CaptureStdout();
  DetectNuma(topology, NotePinning);
  return testing::internal::GetCapturedStdout();
}

void NoteHome(int /*thread*/) { helper_homes.push_back(pinned.empty() ? kAnywhere : pinned.back()); }

TEST(Numa, TheMainThreadsNodeBecomesNodeZeroAndTheOthersAreTakenInTurn) {
  // Processor 5 is bit 0x20, which lies in mask 0x30, so nodes 0 and 2 change places.
  EXPECT_EQ(Detect({{0x03, 0x0C, 0x30}, 5}),
            "\nInitializing multiple threads.\n"
            "System is NUMA. 3 nodes reported by Windows\n"
            "Node 0 CPUs: 0 1 \nNode 1 CPUs: 2 3 \nNode 2 CPUs: 4 5 \n"
            "Current ideal CPU is 5\n"
            "Exchanging nodes 0 and 2\n");

  ReleasePages(AllocatePages(100), 100);
  ReleasePages(AllocatePages(100, 4), 100);
  // Each allocation pins and then restores. Node 4 of three wraps round to node 1, mask 0x0C.
  EXPECT_THAT(pinned, ElementsAre(0x30, kAnywhere, 0x0C, kAnywhere));

  testing::internal::CaptureStdout();
  // Joining each helper before the next starts keeps `helper_homes` in order and free of
  // simultaneous writes.
  for (int thread = 1; thread <= 3; ++thread) LaunchHelperThread(NoteHome, thread).join();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Starting thread on node 1 CPU mask 12\n"
            "Starting thread on node 2 CPU mask 3\n"
            "Starting thread on node 0 CPU mask 48\n");
  EXPECT_THAT(helper_homes, ElementsAre(0x0C, 0x03, 0x30));
  // Launching helpers has also pinned the main thread to its own node.
  EXPECT_EQ(pinned.back(), 0x30U);
}

TEST(Numa, NothingIsPinnedOnOneNodeOrWhenANodeHasNoProcessors) {
  const std::pair<Topology, const char*> machines[] = {
      {{{}, 0}, "System is SMP, not NUMA.\n"},
      {{{0xFF}, 0}, "System is SMP, not NUMA.\n"},
      {{{0x01, 0, 0x02}, 0}, "Node 1 CPUs: \nNode 2 CPUs: 1 \n"},
  };
  for (const auto& [topology, report] : machines) {
    EXPECT_THAT(Detect(topology), testing::HasSubstr(report));
    ReleasePages(AllocatePages(100, 1), 100);
    LaunchHelperThread(NoteHome, 1).join();
    EXPECT_THAT(pinned, testing::IsEmpty());
    EXPECT_THAT(helper_homes, ElementsAre(kAnywhere));
  }
}

}  // namespace
}  // namespace pellik
