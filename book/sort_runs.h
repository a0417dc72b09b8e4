// Sorts more move records than memory holds: in runs, kept as the files "sort.1", "sort.2" and so on in the working
// directory, which are then read back side by side. Faults are reported here.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/board/keys.h"
#include "platform/file.h"

namespace pellik {

// One move of one game. The run files hold it as it lies in memory.
struct [[gnu::packed]] BookSortRecord {
  static constexpr std::uint8_t kWhiteMoved = 0x80;

  Key key;
  std::uint8_t status;       // the flags of its marks and of the game's result
  std::uint8_t side_weight;  // kWhiteMoved and the play weight

  // The weight is brought into its range.
  static BookSortRecord Of(Key key, int flags, Side mover, int play_weight);

  Side mover() const { return (side_weight & kWhiteMoved) != 0 ? kWhite : kBlack; }
  int play_weight() const { return side_weight & ~kWhiteMoved; }
};

static_assert(sizeof(BookSortRecord) == 10);

class SortRuns {
 public:
  SortRuns() = default;
  // Removes the files.
  ~SortRuns();
  SortRuns(const SortRuns&) = delete;
  SortRuns& operator=(const SortRuns&) = delete;

  // To be called in this order. After a false answer, the sort is lost.
  bool Allocate(std::size_t records_per_run);
  bool Add(BookSortRecord record);
  bool WriteLastRun();
  bool BeginMerge();
  // The records in the order of their keys, then nothing. Those of a run that cannot be read are missing.
  std::optional<BookSortRecord> MergeNextSortRecord();

  int run_count() const { return run_count_; }
  // Spent sorting the runs and writing them.
  std::chrono::steady_clock::duration time_sorting() const { return time_sorting_; }

 private:
  struct Run {
    File file;
    std::vector<BookSortRecord> records{};
    std::size_t next = 0;

    Key NextKey() const { return records[next].key; }
    bool Refill();
  };

  bool WriteSortRun();
  bool SortAndWriteRun();

  std::unique_ptr<BookSortRecord[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t count_ = 0;
  int run_count_ = 0;
  std::chrono::steady_clock::duration time_sorting_{};
  std::vector<Run> runs_;  // those with records left to merge
};

}  // namespace pellik
