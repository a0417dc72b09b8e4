#include "book/sort_runs.h"

#include <new>

#include "book/layout.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

constexpr std::size_t kRecordsPerRead = 1000;

std::string RunName(int number) { return Format("sort.%d", number); }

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
  std::ranges::sort(records, [](const BookSortRecord& a, const BookSortRecord& b) { return a.key < b.key; });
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
