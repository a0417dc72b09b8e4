/*
 * Turns the kernel's sysfs lists into one 64-bit mask for each NUMA node, and reads and sets the
 * calling thread's affinity in the same form. Processors numbered 64 or higher have no bit and are
 * left out.
 */
#include "platform/processors.h"

#include <sched.h>

#include <algorithm>
#include <charconv>

#include "platform/file.h"

namespace pellik {
namespace {

constexpr int kMaskBits = 64;
constexpr int kMaxNodes = 256;

// The numbers that a sysfs list such as "0-3,8,10-11" names.
std::vector<int> ReadNumberList(const std::string& path) {
  File file(path, FileMode::kRead);
  const std::string text = file ? file.ReadLine().value_or("") : "";
  const char* const end = text.data() + text.size();
  std::vector<int> numbers;
  // A pass leaves `next` on the comma, which the increment steps over.
  for (const char* next = text.data(); next < end; ++next) {
    int first = 0;
    next = std::from_chars(next, end, first).ptr;
    int last = first;
    if (*next == '-') next = std::from_chars(next + 1, end, last).ptr;
    for (int number = first; number <= last; ++number) numbers.push_back(number);
  }
  return numbers;
}

}  // namespace

Topology ReadTopology() {
  Topology topology;
  const std::vector<int> nodes = ReadNumberList("/sys/devices/system/node/online");
  // The last number is the highest, as sysfs lists them in ascending order. With "0,2" the count
  // is 3, and the absent node 1 gets an empty mask, so that indexes stay node numbers.
  const int node_count = nodes.empty() ? 0 : std::min(nodes.back() + 1, kMaxNodes);
  for (int node = 0; node < node_count; ++node) {
    CpuMask& mask = topology.node_cpu_masks.emplace_back();
    for (const int cpu : ReadNumberList(Format("/sys/devices/system/node/node%d/cpulist", node))) {
      if (cpu < kMaskBits) mask |= CpuMask{1} << cpu;
    }
  }
  if (const int cpu = sched_getcpu(); cpu >= 0) topology.ideal_cpu = cpu;
  return topology;
}

CpuMask PinCallingThread(CpuMask mask) {
  cpu_set_t before;
  if (sched_getaffinity(0, sizeof before, &before) != 0) return 0;
  cpu_set_t wanted;
  CPU_ZERO(&wanted);
  CpuMask previous = 0;
  for (int cpu = 0; cpu < kMaskBits; ++cpu) {
    if (CPU_ISSET(cpu, &before)) previous |= CpuMask{1} << cpu;
    if (mask >> cpu & 1) CPU_SET(cpu, &wanted);
  }
  // An empty `wanted` is refused too, so a zero mask changes nothing and answers 0.
  return sched_setaffinity(0, sizeof wanted, &wanted) == 0 ? previous : 0;
}

}  // namespace pellik
