// What the system tells about its processors, and tying a thread to some of them. See numa.h for what is made of it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pellik {

// Bit n stands for processor n.
using CpuMask = std::uint64_t;

struct Topology {
  std::vector<CpuMask> node_cpu_masks;  // by node number; empty when the system does not say
  std::optional<int> ideal_cpu;         // the processor that the calling thread prefers
};

Topology ReadTopology();

// Ties the calling thread to the processors of `mask` and answers those it had; 0 when the system refuses.
CpuMask PinCallingThread(CpuMask mask);

}  // namespace pellik
