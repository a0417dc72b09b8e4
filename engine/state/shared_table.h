// The storage of a hash table that all threads read and write without a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/numa.h"
#include "platform/pages.h"

namespace pellik {

// Each word is read and written whole, but two words of one entry may come from different writers.
class SharedWord {
 public:
  std::uint64_t Load() { return std::atomic_ref(word_).load(std::memory_order_relaxed); }
  void Store(std::uint64_t word) { std::atomic_ref(word_).store(word, std::memory_order_relaxed); }

 private:
  std::uint64_t word_;
};

// Starts to load what will soon be read.
inline void Prefetch(const void* address) {
  __builtin_prefetch(address);
  asm volatile("");  // or GCC takes a function that only prefetches for one without effect, and drops its calls
}

// A slot of all zeros is empty. Resize and Clear need every other thread parked.
template <typename Slot>
class SharedTable {
 public:
  // `size` is a power of two.
  void Resize(std::size_t size) {
    if (slots_ != nullptr) ReleasePages(slots_, All().size_bytes());
    slots_ = static_cast<Slot*>(AllocatePages(size * sizeof(Slot)));
    mask_ = size - 1;
  }
  void Clear() { std::memset(static_cast<void*>(slots_), 0, All().size_bytes()); }

  std::size_t size() const { return mask_ + 1; }
  std::span<Slot> All() const { return {slots_, size()}; }
  Slot& operator[](std::uint64_t key) const { return slots_[key & mask_]; }

 private:
  Slot* slots_ = nullptr;
  std::uint64_t mask_ = 0;
};

}  // namespace pellik
