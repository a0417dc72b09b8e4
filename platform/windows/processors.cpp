/*
 * Asks Windows for the processors of each NUMA node and for the thread's ideal processor, and sets
 * its affinity. A missing entry point leaves its part of the topology empty.
 */
#include "platform/processors.h"

#include <windows.h>

#include <algorithm>
#include <bit>

namespace pellik {
namespace {

constexpr ULONG kHighestNode = 255;
// Passed as the processor, this value asks for the present one and changes nothing.
constexpr DWORD kQueryIdealProcessor = MAXIMUM_PROCESSORS;
constexpr auto kRefused = static_cast<DWORD>(-1);

// Not every Windows has these entry points, so they are looked up by name. Null when one is missing.
template <typename Function>
Function* FindInKernel(const char* name) {
  return std::bit_cast<Function*>(GetProcAddress(GetModuleHandleA("kernel32"), name));
}

std::vector<CpuMask> ReadNodeCpuMasks() {
  // `decltype` only names the type, so the program does not import the function and still starts
  // where it is absent.
  const auto get_highest_node = FindInKernel<decltype(GetNumaHighestNodeNumber)>("GetNumaHighestNodeNumber");
  const auto get_cpu_mask = FindInKernel<decltype(GetNumaNodeProcessorMask)>("GetNumaNodeProcessorMask");
  ULONG highest_node = 0;
  if (get_highest_node == nullptr || get_cpu_mask == nullptr || !get_highest_node(&highest_node)) return {};

  std::vector<CpuMask> masks;
  for (ULONG node = 0; node <= std::min(highest_node, kHighestNode); ++node) {
    ULONGLONG mask = 0;
    // A node that is refused still takes a place, so that indexes stay node numbers.
    masks.push_back(get_cpu_mask(static_cast<UCHAR>(node), &mask) ? mask : 0);
  }
  return masks;
}

std::optional<int> ReadIdealCpu() {
  const auto set_ideal_cpu = FindInKernel<decltype(SetThreadIdealProcessor)>("SetThreadIdealProcessor");
  if (set_ideal_cpu == nullptr) return std::nullopt;
  const DWORD cpu = set_ideal_cpu(GetCurrentThread(), kQueryIdealProcessor);
  if (cpu == kRefused) return std::nullopt;
  set_ideal_cpu(GetCurrentThread(), cpu);
  return static_cast<int>(cpu);
}

}  // namespace

Topology ReadTopology() { return {ReadNodeCpuMasks(), ReadIdealCpu()}; }

// The call itself answers the former mask, or 0 on failure.
CpuMask PinCallingThread(CpuMask mask) { return SetThreadAffinityMask(GetCurrentThread(), mask); }

}  // namespace pellik
