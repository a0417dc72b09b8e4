#include "book/sort_runs.h"

#include <new>
#include <numeric>

#include "book/layout.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

constexpr std::size_t kRecordsPerRead = 1000;

std::string RunName(int number) { return Format("sort.%d", number); }

// An object rather than a function, so that the sort compares in line.
constexpr auto kHasLowerKey = [](const BookSortRecord& a, const BookSortRecord& b) { return a.key < b.key; };

// A key's top bits are those of a position's hash key, which spread the records evenly; so one pass that moves each
// record among those of its top byte leaves groups that the cache holds while they are sorted. More groups than
// that would scatter the pass itself over the whole buffer.
void SortByKey(std::span<BookSortRecord> records) {
  constexpr int kGroupBits = 8;
  constexpr std::size_t kGroups = std::size_t{1} << kGroupBits;
  if (records.size() < kGroups) {
    std::ranges::sort(records, kHasLowerKey);
    return;
  }
  const auto group_of = [](const BookSortRecord& record) { return record.key >> (64 - kGroupBits); };

  std::vector<std::size_t> sizes(kGroups);
  for (const BookSortRecord& record : records) ++sizes[group_of(record)];
  std::vector<std::size_t> next(kGroups);  // the first place of each group that does not yet hold one of its own
  std::vector<std::size_t> ends(kGroups);
  std::exclusive_scan(sizes.begin(), sizes.end(), next.begin(), std::size_t{0});
  std::inclusive_scan(sizes.begin(), sizes.end(), ends.begin());

  for (std::size_t group = 0; group < kGroups; ++group) {
    while (next[group] < ends[group]) {
      BookSortRecord record = records[next[group]];
      for (std::size_t home = group_of(record); home != group; home = group_of(record)) {
        std::swap(record, records[next[home]++]);
      }
      records[next[group]++] = record;
    }
  }
  std::size_t begin = 0;
  for (const std::size_t end : ends) {
    std::ranges::sort(records.subspan(begin, end - begin), kHasLowerKey);
    begin = end;
  }
}

}  // namespace

BookSortRecord BookSortRecord::Of(Key key, int flags, Side mover, int play_weight) {
  const int side_weight = (mover == kWhite ? kWhiteMoved : 0) | std::clamp(play_weight, 0, kMaxPlayWeight);
  return {key, static_cast<std::uint8_t>(flags), static_cast<std::uint8_t>(side_weight)};
}

SortRuns::~SortRuns() {
  runs_.clear();  // an open file cannot be removed everywhere
  for (int number = 1; number <= run_count_; ++number) RemoveFile(RunName(number));
}

bool SortRuns::Allocate(std::size_t records_per_run) {
  // Left unwritten, so that a small build touches only a few of its pages.
  buffer_.reset(new (std::nothrow) BookSortRecord[records_per_run]);
  capacity_ = records_per_run;
  if (!buffer_) PrintAndLog(kAlways, "Unable to malloc() sort buffer, aborting\n");
  return buffer_ != nullptr;
}

bool SortRuns::Add(BookSortRecord record) {
  buffer_[count_++] = record;
  return count_ < capacity_ || WriteSortRun();
}

bool SortRuns::WriteLastRun() {
  const bool is_written = WriteSortRun();
  buffer_.reset();
  return is_written;
}

bool SortRuns::WriteSortRun() {
  const auto start = std::chrono::steady_clock::now();
  const bool is_written = SortAndWriteRun();
  time_sorting_ += std::chrono::steady_clock::now() - start;
  return is_written;
}

bool SortRuns::SortAndWriteRun() {
  const std::span records(buffer_.get(), count_);
  SortByKey(records);
  count_ = 0;

  File file(RunName(run_count_ + 1), FileMode::kCreate);
  if (!file) {
    Print("ERROR.  unable to open sort output file\n");
    return false;
  }
  ++run_count_;
  if (file.Write(std::as_bytes(records)) && file.Close()) return true;
  PrintAndLog(kAlways, "ERROR!  write failed, disk probably full.\n");
  return false;
}

bool SortRuns::BeginMerge() {
  for (int number = 1; number <= run_count_; ++number) {
    Run run = {File(RunName(number), FileMode::kRead)};
    if (!run.file) {
      Print("unable to open sort.%d file, may be too many files open.\n", number);
      return false;
    }
    if (run.Refill()) runs_.push_back(std::move(run));
  }
  return true;
}

std::optional<BookSortRecord> SortRuns::MergeNextSortRecord() {
  if (runs_.empty()) return std::nullopt;
  const auto run = std::ranges::min_element(runs_, {}, &Run::NextKey);
  const BookSortRecord record = run->records[run->next++];
  if (run->next == run->records.size() && !run->Refill()) runs_.erase(run);
  return record;
}

bool SortRuns::Run::Refill() {
  records.resize(kRecordsPerRead);
  records.resize(file.Read(std::as_writable_bytes(std::span(records))) / sizeof(BookSortRecord));
  next = 0;
  return !records.empty();
}

}  // namespace pellik
