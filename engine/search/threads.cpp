/*
 * Starts, parks, releases and ends the helper threads through one mutex, two condition variables
 * and a count of sleepers. A new helper allocates its split blocks and enters WaitForWork. In Park
 * it sleeps until it is released or its number is among those to end.
 */
#include "engine/search/threads.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/search/split.h"
#include "engine/state/output.h"
#include "platform/numa.h"

namespace pellik {
namespace {

struct Helpers {
  std::vector<std::thread> threads;  // thread n is at n - 1

  // The mutex guards what follows and every change of shared.park_helpers.
  std::mutex mutex;
  std::condition_variable all_parked;
  std::condition_variable released;
  std::size_t parked = 0;
  int first_to_end = kMaxThreads;

  // Destroying a std::thread that is still joinable terminates the program, so the helpers are
  // joined here, while the mutex and the conditions still exist.
  ~Helpers() { EndHelperThreads(); }
} helpers;

SearchTree* AllocBlock(int thread) { return static_cast<SearchTree*>(AllocatePages(sizeof(SearchTree), thread)); }

void AllocSplitBlocks(int thread) {
  for (SearchTree*& block : SplitBlocksOf(thread, thread + 1)) {
    if (block == nullptr) block = AllocBlock(thread);
  }
}

void RunHelperThread(int thread) {
  AllocSplitBlocks(thread);
  WaitForWork(thread, nullptr);
}

}  // namespace

void AllocMainThreadBlocks() {
  SearchTree& root = *(shared.tree_blocks[0] = AllocBlock(0));
  root.in_use = true;
  root.list_start.fill(root.move_buffer.data());
  root.ForgetPawnEntry();
  AllocSplitBlocks(0);
}

void StartHelperThreads() {
  for (int thread = static_cast<int>(helpers.threads.size()) + 1; thread < shared.max_threads; ++thread) {
    PrintAndLog(kGeneral, "starting thread %d\n", thread);
    helpers.threads.push_back(LaunchHelperThread(RunHelperThread, thread));
  }
  ParkHelpers();  // a new thread is ready for work once it has parked
  ReleaseHelpers();
}

void ParkHelpers() {
  std::unique_lock hold(helpers.mutex);
  shared.park_helpers = true;
  // A helper that was released but has not yet woken still counts as parked; with the flag set
  // again it simply sleeps on.
  helpers.all_parked.wait(hold, [] { return helpers.parked == helpers.threads.size(); });
}

void ReleaseHelpers() {
  const std::scoped_lock hold(helpers.mutex);
  shared.park_helpers = false;
  helpers.released.notify_all();
}

void EndHelperThreads(int first) {
  const auto end_from = [](int thread) {
    const std::scoped_lock hold(helpers.mutex);
    helpers.first_to_end = thread;
    helpers.released.notify_all();
  };
  end_from(first);
  // Going from the back keeps thread n at n - 1: with seven helpers and `first` 4, threads 7 to 4
  // are joined and 1 to 3 stay.
  for (; !helpers.threads.empty() && static_cast<int>(helpers.threads.size()) >= first; helpers.threads.pop_back()) {
    helpers.threads.back().join();
  }
  // Without this, a helper started later under one of these numbers would end at its first Park.
  end_from(kMaxThreads);
}

bool Park(int thread) {
  std::unique_lock hold(helpers.mutex);
  ++helpers.parked;
  helpers.all_parked.notify_one();
  helpers.released.wait(hold, [=] { return !shared.park_helpers || thread >= helpers.first_to_end; });
  // Ending helpers are subtracted too, so the count matches the vector again once they are joined.
  --helpers.parked;
  return thread < helpers.first_to_end;
}

void RecountAllBlocks() {
  for (SearchTree* block : shared.tree_blocks) {
    if (block != nullptr && block->in_use) RecountMaterial(block->position);
  }
}

}  // namespace pellik
