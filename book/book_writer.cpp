/*
 * Collects entries until one belongs to another cluster, then writes the finished cluster and
 * notes its offset. The index at the front of the file is left open until the end, when all
 * offsets are known. Only a complete and closed draft is handed to InstallBook.
 */
#include "book/book_writer.h"

#include <limits>

#include "book/book_files.h"
#include "engine/board/words.h"
#include "engine/state/number_text.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// The index holds signed 32-bit offsets.
constexpr std::int64_t kMaxBookSize = std::numeric_limits<std::int32_t>::max();

std::int32_t OwnVersionWord() {
  const Words numbers = SplitTokens(kVersion, ".");
  return VersionWord(ParseInt(numbers[0]), ParseInt(numbers[1]));
}

bool CheckWrite(bool is_written) {
  if (!is_written) PrintAndLog(kAlways, "ERROR!  write failed, disk probably full.\n");
  return is_written;
}

}  // namespace

BookWriter::~BookWriter() {
  // The file is closed first, as some systems refuse to remove an open one.
  file_ = {};
  if (has_draft_) RemoveFile(DraftPath());
}

bool BookWriter::Begin() {
  file_ = File(DraftPath(), FileMode::kCreate);
  has_draft_ = static_cast<bool>(file_);
  // The draft is ours; the user asked for the book.
  if (!has_draft_) PrintAndLog(kAlways, "unable to open %s for output\n", path_.c_str());
  return has_draft_ && CheckWrite(file_.Seek(kBookIndexSize));
}

bool BookWriter::Add(const BookEntry& entry) {
  // Entries of one cluster must come together. If a cluster came back later, its new offset would
  // replace the first in the index.
  const bool opens_cluster = !cluster_.empty() && ClusterNumber(entry.key) != ClusterNumber(cluster_.front().key);
  if (opens_cluster && !WriteCluster()) return false;
  cluster_.push_back(entry);
  return true;
}

bool BookWriter::Finish() {
  if (!cluster_.empty() && !WriteCluster()) return false;
  // The version word must go out before WriteIndex moves to the front. Closing is checked too,
  // since buffered data may fail only then.
  if (!CheckWrite(WriteBookWord(file_, OwnVersionWord()) && WriteIndex() && file_.Close())) return false;
  has_draft_ = !InstallBook(DraftPath(), path_);
  if (has_draft_) PrintAndLog(kAlways, "unable to open %s for output\n", path_.c_str());
  return !has_draft_;
}

bool BookWriter::WriteCluster() {
  const int count = static_cast<int>(cluster_.size());
  book_cluster_index_[ClusterNumber(cluster_.front().key)] = static_cast<std::int32_t>(size_);
  // With words of 4 bytes and entries of 16, a cluster of 3 moves the next one on by 4 + 3 * 16 =
  // 52 bytes.
  size_ += kBookWordSize + std::int64_t{count} * kBookEntrySize;
  // The extra word leaves room for the version at the end.
  if (count > kMaxClusterEntries || size_ + kBookWordSize > kMaxBookSize) {
    PrintAndLog(kAlways, "ERROR!  too many moves for one book, lower maxply or raise minplay.\n");
    return false;
  }
  entry_count_ += count;
  longest_cluster_ = std::max(longest_cluster_, count);
  const bool is_written = WriteBookWord(file_, count) && WriteBookEntries(file_, cluster_);
  cluster_.clear();
  return CheckWrite(is_written);
}

bool BookWriter::WriteIndex() {
  const auto write = [&](std::int32_t offset) { return WriteBookWord(file_, offset); };
  return file_.Seek(0) && std::ranges::all_of(book_cluster_index_, write);
}

}  // namespace pellik
