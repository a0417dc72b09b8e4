// Keeps each thread and the memory it uses on one node of a NUMA machine. On any other machine nothing is pinned.
#pragma once

#include <cstddef>
#include <thread>

#include "platform/processors.h"

namespace pellik {

// Adopts the machine's layout and reports it on standard output. Called at start-up, before any thread is launched.
// A test may pass a made-up machine and watch the pinning.
void DetectNuma(const Topology& topology = ReadTopology(), CpuMask (*pin)(CpuMask) = PinCallingThread);

// Zero-filled pages on the node of that search thread, to be given back with ReleasePages.
void* AllocatePages(std::size_t bytes, int thread = 0);

// Starts search thread number `thread` on its node; the threads take the nodes in turn.
std::thread LaunchHelperThread(void (*entry)(int), int thread);

}  // namespace pellik
