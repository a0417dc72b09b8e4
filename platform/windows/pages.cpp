#include "platform/pages.h"

#include <windows.h>

#include <cstdlib>

namespace pellik {
namespace {

void* MapPages(std::size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

}  // namespace

void* CommitPages(std::size_t bytes) {
  void* const pages = MapPages(bytes);
  if (pages == nullptr) std::_Exit(static_cast<int>(GetLastError()));
  return pages;
}

void ReleasePages(void* pages, std::size_t /*bytes*/) { VirtualFree(pages, 0, MEM_RELEASE); }

bool CanCommitPages(std::size_t bytes) {
  // Windows would promise the paging file as well, and a hash table on disk stalls the search.
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  if (GlobalMemoryStatusEx(&memory) && bytes > memory.ullTotalPhys) return false;
  void* const pages = MapPages(bytes);
  if (pages == nullptr) return false;
  ReleasePages(pages, bytes);
  return true;
}

}  // namespace pellik
