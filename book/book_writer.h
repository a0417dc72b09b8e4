// Writes a new book from entries that come in the order of their keys. It is a draft under another name until it is
// complete, so the book that it is to replace is never harmed. Faults are reported here.
#pragma once

#include <string>
#include <vector>

#include "book/layout.h"
#include "platform/file.h"

namespace pellik {

class BookWriter {
 public:
  explicit BookWriter(std::string path) : path_(std::move(path)) {}
  // Removes an unfinished draft.
  ~BookWriter();
  BookWriter(const BookWriter&) = delete;
  BookWriter& operator=(const BookWriter&) = delete;

  // To be called in this order. After a false answer, the draft is lost.
  bool Begin();
  bool Add(const BookEntry& entry);
  // The book becomes the main book.
  bool Finish();

  const std::string& path() const { return path_; }
  int entry_count() const { return entry_count_; }
  int longest_cluster() const { return longest_cluster_; }

 private:
  std::string DraftPath() const { return path_ + ".tmp"; }
  bool WriteCluster();
  bool WriteIndex();

  std::string path_;
  File file_;
  bool has_draft_ = false;
  std::vector<std::int32_t> book_cluster_index_ = std::vector<std::int32_t>(kClusters, -1);
  std::vector<BookEntry> cluster_;  // not yet written
  std::int64_t size_ = kBookIndexSize;
  int entry_count_ = 0;
  int longest_cluster_ = 0;
};

}  // namespace pellik
