#include "platform/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace pellik {
namespace {

constexpr std::size_t kLargePageSize = 2 << 20;

void* MapPages(std::size_t bytes) {
  return mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

}  // namespace

void* CommitPages(std::size_t bytes) {
  void* const pages = MapPages(bytes);
  if (pages == MAP_FAILED) std::_Exit(errno);
  // A hash table is read all over, so large pages spare it most of its address translations.
  if (bytes >= kLargePageSize) madvise(pages, bytes, MADV_HUGEPAGE);
  return pages;
}

void ReleasePages(void* pages, std::size_t bytes) { munmap(pages, bytes); }

bool CanCommitPages(std::size_t bytes) {
  // Linux may promise more than it has, and kill the process that takes it at its word.
  const auto installed = static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  if (bytes > installed) return false;
  void* const pages = MapPages(bytes);
  if (pages == MAP_FAILED) return false;
  ReleasePages(pages, bytes);
  return true;
}

}  // namespace pellik
