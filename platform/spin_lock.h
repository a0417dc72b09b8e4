// Waiting without sleeping, for waits that are over in microseconds.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace pellik {

// One busy wait. It spins at first and then offers the processor to others, so that the thread it waits for can run
// even when there are more threads than cores.
class SpinWait {
 public:
  void Pause() {
    if (spins_ == kSpinsBeforeYielding) return std::this_thread::yield();
    ++spins_;
#ifdef __x86_64__
    __builtin_ia32_pause();
#endif
  }

 private:
  static constexpr int kSpinsBeforeYielding = 4000;
  int spins_ = 0;
};

// To be held through std::scoped_lock or std::unique_lock.
class SpinLock {
 public:
  void lock() {
    SpinWait wait;
    while (held_.exchange(1, std::memory_order_acquire) != 0) {
      while (held_.load(std::memory_order_relaxed) != 0) wait.Pause();
    }
  }
  void unlock() { held_.store(0, std::memory_order_release); }

 private:
  std::atomic<std::uint32_t> held_ = 0;
};

// Data that one thread writes often is aligned to this, so that it does not slow the readers of its neighbours.
inline constexpr std::size_t kCacheLineSize = 128;

}  // namespace pellik
