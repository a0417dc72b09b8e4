#include "platform/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace pellik {
namespace {

constexpr std::size_t kLargePageSize = 2 << 20;

// Tables from this size on are read all over, so large pages spare them most of their address translations.
constexpr std::size_t kLargeTableSize = 512 << 10;

std::size_t RoundToLargePages(std::size_t bytes) { return (bytes + kLargePageSize - 1) & ~(kLargePageSize - 1); }

std::byte* MapPages(std::size_t bytes) {
  void* const pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : static_cast<std::byte*>(pages);
}

// Large pages begin only at multiples of their size, so a little more is mapped and the ends are given back.
std::byte* MapLargePages(std::size_t bytes) {
  std::byte* const wider = MapPages(bytes + kLargePageSize);
  if (wider == nullptr) return nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(wider);
  const std::size_t lead = RoundToLargePages(address) - address;
  if (lead > 0) munmap(wider, lead);
  munmap(wider + lead + bytes, kLargePageSize - lead);
  madvise(wider + lead, bytes, MADV_HUGEPAGE);
  return wider + lead;
}

}  // namespace

void* CommitPages(std::size_t bytes) {
  void* const pages = bytes < kLargeTableSize ? MapPages(bytes) : MapLargePages(RoundToLargePages(bytes));
  if (pages == nullptr) std::_Exit(errno);
  return pages;
}

void ReleasePages(void* pages, std::size_t bytes) {
  munmap(pages, bytes < kLargeTableSize ? bytes : RoundToLargePages(bytes));
}

bool CanCommitPages(std::size_t bytes) {
  // Linux may promise more than it has, and kill the process that takes it at its word.
  const auto installed = static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  if (bytes > installed) return false;
  void* const pages = MapPages(bytes);
  if (pages == nullptr) return false;
  munmap(pages, bytes);
  return true;
}

}  // namespace pellik
