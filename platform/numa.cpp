/*
 * Places search threads and their memory on the nodes of a NUMA machine. DetectNuma stores the
 * node masks and the pinning function in state that AllocatePages and LaunchHelperThread later
 * read without a lock. Both of these choose the node by NodeOfThread, so a thread and the pages
 * allocated under its number share one. With numa_enabled false they fall back to plain pages and
 * an unpinned thread.
 */
#include "platform/numa.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/pages.h"

namespace pellik {
namespace {

constexpr int kMaskBits = std::numeric_limits<CpuMask>::digits;

bool numa_enabled = false;
std::vector<CpuMask> node_cpu_masks;  // node 0 is the main thread's
CpuMask (*pin_calling_thread)(CpuMask) = PinCallingThread;

// The range is tested first, as a shift by the mask's width or more is undefined.
bool Holds(CpuMask mask, int cpu) { return cpu < kMaskBits && (mask >> cpu & 1) != 0; }

// With 2 nodes, threads 0, 2 and 4 get node 0, and 1 and 3 get node 1. The list must not be empty,
// which numa_enabled ensures.
int NodeOfThread(int thread) { return thread % static_cast<int>(node_cpu_masks.size()); }

void ListNodes() {
  std::printf("System is NUMA. %zu nodes reported by Windows\n", node_cpu_masks.size());
  for (std::size_t node = 0; node < node_cpu_masks.size(); ++node) {
    std::printf("Node %zu CPUs: ", node);
    for (int cpu = 0; cpu < kMaskBits; ++cpu) {
      if (Holds(node_cpu_masks[node], cpu)) std::printf("%d ", cpu);
    }
    std::printf("\n");
  }
}

void PutMainThreadOnNodeZero(int ideal_cpu) {
  std::printf("Current ideal CPU is %d\n", ideal_cpu);
  const auto home = std::ranges::find_if(node_cpu_masks, [=](CpuMask mask) { return Holds(mask, ideal_cpu); });
  // Nothing to exchange: node 0 holds the processor already, or no node does.
  if (home == node_cpu_masks.begin() || home == node_cpu_masks.end()) return;
  std::printf("Exchanging nodes 0 and %td\n", home - node_cpu_masks.begin());
  std::swap(node_cpu_masks.front(), *home);
}

}  // namespace

void DetectNuma(const Topology& topology, CpuMask (*pin)(CpuMask)) {
  node_cpu_masks = topology.node_cpu_masks;
  pin_calling_thread = pin;
  // A node with an empty mask has no processor to pin to, so one such node turns all placement
  // off.
  numa_enabled = node_cpu_masks.size() > 1 && std::ranges::count(node_cpu_masks, CpuMask{0}) == 0;

  std::printf("\nInitializing multiple threads.\n");
  if (node_cpu_masks.size() > 1) {
    ListNodes();
    if (topology.ideal_cpu) PutMainThreadOnNodeZero(*topology.ideal_cpu);
  } else {
    std::printf("System is SMP, not NUMA.\n");
  }
  std::fflush(stdout);
}

void* AllocatePages(std::size_t bytes, int thread) {
  if (!numa_enabled) return CommitPages(bytes);
  // A page comes to lie on the node of the processor that first touches it.
  const CpuMask previous = pin_calling_thread(node_cpu_masks[NodeOfThread(thread)]);
  // The pages are zero already; writing them is the first touch, so it must come before the thread
  // moves back.
  void* const pages = std::memset(CommitPages(bytes), 0, bytes);
  if (previous != 0) pin_calling_thread(previous);
  return pages;
}

std::thread LaunchHelperThread(void (*entry)(int), int thread) {
  if (!numa_enabled) return std::thread(entry, thread);
  const CpuMask mask = node_cpu_masks[NodeOfThread(thread)];
  std::printf("Starting thread on node %d CPU mask %" PRId64 "\n", NodeOfThread(thread),
              static_cast<std::int64_t>(mask));
  std::fflush(stdout);

  // The creator moves over as well, so that the new thread's stack is made on its node.
  pin_calling_thread(mask);
  // The values are captured by copy, since the helper may still run after this call has returned.
  std::thread helper([=] {
    pin_calling_thread(mask);
    entry(thread);
  });
  // Leaves the caller on node 0 whatever its mask was before, while AllocatePages restores the
  // earlier mask.
  pin_calling_thread(node_cpu_masks.front());
  return helper;
}

}  // namespace pellik
