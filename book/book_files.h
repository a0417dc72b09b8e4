// The open books: the main one, with the counts and what has been learned, and the repertoires that steer the choice.
// Any of them may be missing, and whatever is damaged in one reads as holding no moves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/layout.h"
#include "platform/file.h"

namespace pellik {

struct Cluster {
  std::int32_t offset = 0;  // in its file
  std::vector<BookEntry> entries;

  // Null when the cluster does not hold the key.
  BookEntry* Find(Key key);
  const BookEntry* Find(Key key) const;
};

class BookFile {
 public:
  BookFile(std::string path, FileMode mode);

  bool IsOpen() const { return static_cast<bool>(file_); }
  const std::string& path() const { return path_; }

  Cluster ReadCluster(int number);
  // Puts back a cluster whose learn values have changed. A book that is open only for reading keeps its own.
  void RewriteCluster(const Cluster& cluster);
  std::optional<std::int32_t> ReadVersion();

  // Between these two the file may be replaced.
  void Close() { file_ = {}; }
  void Reopen() { file_ = File(path_, mode_); }

 private:
  std::optional<std::int32_t> ReadWordAt(std::uint64_t offset);

  std::string path_;
  FileMode mode_;
  File file_;
};

// A file closes with its last handle, so a copy of this can put the books aside for a while.
struct Books {
  std::string book_path = ".";
  std::shared_ptr<BookFile> book_file;           // book.bin
  std::shared_ptr<BookFile> books_file;          // books.bin
  std::shared_ptr<BookFile> computer_book_file;  // bookc.bin
  std::shared_ptr<BookFile> active_books_file;   // the repertoire for this opponent
};

inline Books books;

// For start-up: says which books are missing, and refuses a main book that is too old.
void OpenBooks();
// Speaks only of the main book, and takes it whatever its version.
void ReopenBooks();
void CloseBooks();

// These choose the repertoire. A player's own that cannot be opened changes nothing.
void UseNormalBooks();
void UseComputerBooks();
bool UsePlayerBooks(const std::string& path);

// Gives a finished book its name and makes it the main book. If that fails, all stays as it was.
bool InstallBook(const std::string& draft, const std::string& path);

}  // namespace pellik
