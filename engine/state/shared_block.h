// The state of the game and of the current think that all search threads see.
//
// The helper threads are parked between thinks and while a command runs (see engine/search/threads.h), so the main
// thread may then read and write any field. While they run, a field is constant unless it is atomic or its group
// names a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/state/search_tree.h"
#include "platform/spin_lock.h"

namespace pellik {

// Durations are ints of hundredths of a second. A time reading is a moment on the same scale.
using TimeReading = std::int64_t;

inline constexpr int kSecond = 100;
inline constexpr int kMinute = 60 * kSecond;
// More than a hundred days. No clock and no other duration goes beyond it.
inline constexpr int kMaxDuration = 1'000'000'000;

enum RootMoveStatus : unsigned {
  kFailedLowOnce = 0x001,
  kFailedLowTwice = 0x002,
  kFailedLowThrice = 0x004,
  kFailedLow = kFailedLowOnce | kFailedLowTwice | kFailedLowThrice,
  kFailedHighOnce = 0x008,
  kFailedHighTwice = 0x010,
  kFailedHighThrice = 0x020,
  kFailedHigh = kFailedHighOnce | kFailedHighTwice | kFailedHighThrice,
  kStrongCandidate = 0x040,  // searched by all threads together, never handed to a root split
  kLateMove = 0x080,         // may be reduced
  kSearched = 0x100,         // picked in the current pass
};

struct RootMoveEntry {
  Move move{};
  unsigned status = 0;
  std::uint64_t nodes = 0;  // searched under the move in this iteration

  bool Is(RootMoveStatus bits) const { return (status & bits) != 0; }
};

enum class SuddenDeath { kNever, kNow, kAfterControl };

inline constexpr int kBlocksPerThread = 64;
inline constexpr int kSplitBlocks = kMaxThreads * kBlocksPerThread;

inline constexpr int kLastMoveNumber = 99'999;

struct SharedBlock {
  // The game.
  Side side_to_move = kWhite;
  Side engine_side = kBlack;
  int move_number = 1;  // of the game, from 1 to kLastMoveNumber
  int moves_out_of_book = 0;
  bool computer_opponent = false;
  unsigned display_mask = 0xCFF;  // the message classes that reach standard output
  int noise = 200'000;            // a search prints nothing until it has passed so many nodes

  // The time control and the clocks.
  int primary_moves = 60;
  int primary_time = 30 * kMinute;
  int secondary_moves = 30;
  int secondary_time = 15 * kMinute;
  int increment = 0;
  SuddenDeath sudden_death = SuddenDeath::kNever;
  int moves_to_control = 60;
  int own_time_left = 30 * kMinute;
  int opponent_time_left = 30 * kMinute;
  int fixed_search_time = 0;  // 0 for none
  int operator_time = 0;      // kept back for every move
  int time_surplus = 0;       // with so much time in hand, a move may take twice its share
  int timebook_factor = 0;    // extra time, in percent, for the first moves out of book
  int timebook_span = 0;

  // What the think is for.
  bool thinking = false;   // the engine's own move
  bool pondering = false;  // on the opponent's time, or in analysis
  bool puzzling = false;   // a move to ponder on
  bool booking = false;    // a choice among book moves

  // The think.
  Side root_wtm = kBlack;
  FullPosition root_position{};
  BySide<int> side_draw_score{};
  bool trojan_check = false;
  unsigned hash_age = 0;
  int iteration_depth = 0;
  int root_alpha = 0;
  int root_beta = 0;
  int last_root_value = 0;  // of the last iteration that ended inside its window
  int time_target = kSecond;
  int time_hard_limit = 0;
  TimeReading clock_start = 0;  // when the engine's own time began; a ponder hit moves it
  TimeReading clock_end = 0;
  TimeReading search_start = 0;
  int nodes_between_time_checks = 1'000'000;

  // The threads.
  int max_threads = 0;  // the main thread included; 0 means one as well
  int smpmin = 40;      // a node is split only with this percentage of the depth still to go
  int smpgroup = 4;     // the most threads at one split point
  bool smproot = true;  // the root may be split
  bool smpnice = true;  // the helpers end after each think unless pondering is on
  std::array<SearchTree*, 1 + kSplitBlocks> tree_blocks{};  // the root tree, then each thread's split blocks

  // Polled by every thread.
  alignas(kCacheLineSize) std::atomic<bool> abort_search = false;  // every level of the search returns at once
  std::atomic<bool> time_stop = false;                             // no further root move is begun
  std::atomic<bool> park_helpers = true;

  // Written under smp_lock.
  alignas(kCacheLineSize) std::atomic<int> idle_threads = 0;
  alignas(kCacheLineSize) SpinLock smp_lock;
  int split_count = 0;
  int abort_count = 0;
  int blocks_used = 0;
  int max_blocks_used = 0;

  // The root's progress, under root_lock. The main thread needs no lock between root moves, where it is alone.
  alignas(kCacheLineSize) SpinLock root_lock;
  std::vector<RootMoveEntry> root_moves;  // the best first
  int root_value = 0;
  bool easy_move = false;
  bool noise_passed = false;
  int last_change_depth = 0;
  int next_progress_time = 0;
  TimeReading last_time_read = 0;
  std::uint64_t nps = 1'000'000;
  std::string kibitz_text;

  SpinLock output_lock;  // keeps the lines of one report together

  // The main thread's alone.
  alignas(kCacheLineSize) int time_check_countdown = 0;
};

inline SharedBlock shared;

inline SearchTree& RootTree() { return *shared.tree_blocks[0]; }
inline int ThreadCount() { return std::max(shared.max_threads, 1); }
inline int RootMoveCount() { return static_cast<int>(shared.root_moves.size()); }

inline bool IsSearching() { return shared.thinking || shared.pondering; }
inline bool IsAborted() { return shared.abort_search.load(std::memory_order_relaxed); }
inline bool IsThinkStopped() { return IsAborted() || shared.time_stop.load(std::memory_order_relaxed); }

// Once this holds, the values that the tree's search returns mean nothing.
inline bool IsStopped(const SearchTree& tree) { return IsAborted() || tree.stop.load(std::memory_order_relaxed); }

// Ends the think at once; its best move so far stands.
inline void StopOnTime() {
  shared.time_stop = true;
  shared.abort_search = true;
}

}  // namespace pellik
