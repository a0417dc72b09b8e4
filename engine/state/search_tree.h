// The working state of one thread's search: a position, and what each ply on the way to it has to remember.
// The root tree also holds the game position, at ply 0; the split blocks of all threads share its layout.
// A tree starts as zero-filled pages, so the parts that a search never reaches cost no memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "engine/board/move.h"
#include "engine/board/position.h"
#include "engine/state/material_profile.h"
#include "engine/state/pawn_entry.h"
#include "engine/state/score.h"
#include "platform/spin_lock.h"

namespace pellik {

inline constexpr int kMaxThreads = 8;

template <typename Entry>
using ByPly = std::array<Entry, kMaxPly + 1>;

enum class PathSource : std::uint8_t { kSearch, kHashTable, kTablebase };

// A principal variation. Its moves are indexed by ply, so the root move is path[kRootPly].
struct PvRecord {
  ByPly<Move> path{};
  PathSource path_source = PathSource::kSearch;  // where the value at its end came from
  std::uint8_t pathl = 0;                        // the last ply filled
  std::uint8_t path_depth = 0;                   // the iteration that found it

  std::span<const Move> Moves() const { return std::span(path).subspan(kRootPly, pathl); }
  Move FirstMove() const { return pathl > 0 ? path[kRootPly] : kNoMove; }
  void Clear() { pathl = path_depth = 0; }
};

// The stages of the move picker.
enum class Phase : std::uint8_t {
  kNone = 0,
  kTableMove = 1,
  kGenerateCaptures = 2,
  kGoodCaptures = 3,
  kFirstKiller = 4,
  kSecondKiller = 5,
  kGenerateQuietMoves = 6,
  kSortEvasions = 7,
  kRemainingMoves = 8,
};

struct NextStatus {
  Phase phase = Phase::kNone;
  int remaining = 0;  // good captures not yet handed out
  Move* cursor = nullptr;
};

// The keys of the earlier positions with one side to move, oldest first: the game's, then the search path's.
struct RepetitionList {
  // The fifty-move counter, which stops at 255, reaches no further back.
  static constexpr int kMaxGameKeys = 128;

  int repetition_count = 0;
  std::array<Key, kMaxGameKeys + kMaxPly> repetition_keys{};

  std::span<const Key> Keys() const { return std::span(repetition_keys).first(repetition_count); }
  void Push(Key key) { repetition_keys[repetition_count++] = key; }
  void Pop() { --repetition_count; }
  void Clear() { repetition_count = 0; }
};

struct SearchStatistics {
  std::uint64_t fail_highs = 0;
  std::uint64_t fail_high_first = 0;
  std::uint64_t evaluations = 0;
  std::uint64_t egtb_probes = 0;
  std::uint64_t egtb_hits = 0;
  std::uint64_t check_extensions = 0;
  std::uint64_t one_reply_extensions = 0;
  std::uint64_t mate_extensions = 0;
  std::uint64_t late_moves = 0;
  std::uint64_t reductions = 0;

  void Add(const SearchStatistics& other);
};

// What is the same for every move of one node, but for alpha, which rises.
struct Node {
  int alpha;
  int beta;
  int depth;
  int ply;
  bool mate_threat;
};

// The node that a block's thread has shared out, or that the block works on.
struct SplitPoint {
  Node node{};
  Side wtm{};
  int split_result = 0;  // the best value that a thread has handed in
  Move best_move{};      // and the move that reached it
};

struct alignas(kCacheLineSize) SearchTree {
  Position position{};
  std::uint64_t node_count = 0;
  int thread_id = 0;
  std::atomic<bool> stop = false;  // a split point above this block has failed high
  PawnHashEntry pawn_entry{};      // the entry last used: a cache in front of the pawn hash table
  SearchStatistics statistics;

  ByPly<PlyState> ply_state{};
  ByPly<Key> saved_hash_key{};
  ByPly<Key> saved_pawn_hash_key{};
  ByPly<bool> ply_in_check{};
  ByPly<Move> move_at_ply{};
  ByPly<Move> table_move{};
  ByPly<std::array<Move, 2>> killer_moves{};  // the newer first
  ByPly<NextStatus> next_status{};
  ByPly<Move*> list_start{};  // the moves of ply p lie from list_start[p] up to list_start[p + 1]
  BySide<RepetitionList> repetitions;
  std::array<MaterialProfile, 1 << kMaterialCacheBits> material_cache{};
  ByPly<PvRecord> best_line{};  // a node at ply p reports its variation into best_line[p - 1]

  int root_move_index = 0;  // for the status line: the place that the root move had when it was picked

  // The lock guards the picker of the split ply, the split's result and the counts; smp_lock guards the rest.
  alignas(kCacheLineSize) SpinLock lock;
  SplitPoint split;
  bool in_use = false;
  SearchTree* parent = nullptr;
  std::array<SearchTree*, kMaxThreads> children{};
  alignas(kCacheLineSize) std::atomic<int> helper_count = 0;

  alignas(kCacheLineSize) std::array<Move, kMaxPly * kMaxMoves> move_buffer{};

  // The tree's position, which must be the one of that ply.
  FullPosition At(int ply, Side wtm) const { return {position, ply_state[ply], wtm}; }
  std::span<Move> MoveList(int ply) const { return {list_start[ply], list_start[ply + 1]}; }

  void ClearKillers() { killer_moves = {}; }
  void ClearRepetitions() {
    for (RepetitionList& list : repetitions) list.Clear();
  }
  void ForgetPawnEntry() { pawn_entry.key = kNoPawnEntry; }
};

}  // namespace pellik
