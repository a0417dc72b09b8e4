/*
 * Keeps the book files open in the shared `books` and finds the moves of a position in them. A
 * lookup goes from the index word of a cluster to its offset, then to its count and its entries,
 * and a fault on the way gives an empty cluster. Learning changes the entries in memory and puts
 * them back at the same offset. Several fields of `books` may share one handle, so replacing a
 * file means closing and reopening all that lead to it.
 */
#include "book/book_files.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include "engine/state/output.h"

namespace pellik {
namespace {

constexpr std::int32_t kOldestVersion = VersionWord(20, 17);

std::string MainBookPath() { return books.book_path + "/book.bin"; }
std::string NormalBooksPath() { return books.book_path + "/books.bin"; }
std::string ComputerBooksPath() { return books.book_path + "/bookc.bin"; }

// Answers null rather than a closed BookFile, so that callers need to test only the pointer.
std::shared_ptr<BookFile> Open(const std::string& path, FileMode mode) {
  const auto book = std::make_shared<BookFile>(path, mode);
  return book->IsOpen() ? book : nullptr;
}

// This also sets the active repertoire back to the normal one, dropping a player's own.
void OpenRepertoires() {
  books.books_file = Open(NormalBooksPath(), FileMode::kRead);
  books.computer_book_file = Open(ComputerBooksPath(), FileMode::kRead);
  UseNormalBooks();
}

void OpenMainBook() {
  const std::string path = MainBookPath();
  books.book_file = Open(path, FileMode::kUpdate);
  if (books.book_file) return;
  books.book_file = Open(path, FileMode::kRead);
  if (books.book_file) {
    PrintAndLog(kGeneral, "unable to open book file [%s] for \"write\".\nlearning is disabled\n", path.c_str());
  } else {
    PrintAndLog(kGeneral, "unable to open book file [%s].\nbook is disabled\n", path.c_str());
  }
}

// Files are compared, not the spelling of their paths, and a path that does not exist matches
// nothing. A handle shared by two fields is listed twice, which does no harm to closing or
// reopening. The pointers hold only as long as `books` keeps the handles.
std::vector<BookFile*> FindHandlesOf(const std::string& path) {
  std::vector<BookFile*> handles;
  for (const auto& book : {books.book_file, books.books_file, books.computer_book_file, books.active_books_file}) {
    std::error_code ignored;
    if (book && std::filesystem::equivalent(book->path(), path, ignored)) handles.push_back(book.get());
  }
  return handles;
}

}  // namespace

const BookEntry* Cluster::Find(Key key) const {
  const auto entry = std::ranges::find(entries, key, &BookEntry::key);
  return entry == entries.end() ? nullptr : &*entry;
}

// Without as_const this would call itself for ever.
BookEntry* Cluster::Find(Key key) { return const_cast<BookEntry*>(std::as_const(*this).Find(key)); }

// The file opens from path_, which is declared before it, because the argument has been moved from
// by then.
BookFile::BookFile(std::string path, FileMode mode) : path_(std::move(path)), mode_(mode), file_(path_, mode) {}

std::optional<std::int32_t> BookFile::ReadWordAt(std::uint64_t offset) {
  return file_ && file_.Seek(offset) ? ReadBookWord(file_) : std::nullopt;
}

Cluster BookFile::ReadCluster(int number) {
  const std::int32_t offset = ReadWordAt(number * kBookWordSize).value_or(0);
  // The writer marks an empty cluster with -1, which fails this test like any offset that points
  // into the index.
  if (offset < kBookIndexSize) return {};
  const std::int32_t count = ReadWordAt(offset).value_or(0);
  // The count is checked before it decides how many records to read, since a damaged one could be
  // huge.
  if (count <= 0 || count > kMaxClusterEntries) return {};

  // The entries follow the count word, where the last read left the file.
  std::optional<std::vector<BookEntry>> entries = ReadBookRecords(file_, count);
  const auto is_sound = [](const BookEntry& entry) { return std::isfinite(entry.learn); };
  if (!entries || !std::ranges::all_of(*entries, is_sound)) return {};
  return {offset, std::move(*entries)};
}

void BookFile::RewriteCluster(const Cluster& cluster) {
  if (mode_ == FileMode::kRead || cluster.entries.empty()) return;
  // Skips the count word, which is not written again, so the number of entries must not have
  // changed. The sum is made in 64 bits because an offset may lie close to the 32-bit limit.
  if (file_.Seek(std::int64_t{cluster.offset} + kBookWordSize)) WriteBookEntries(file_, cluster.entries);
  file_.Flush();
}

std::optional<std::int32_t> BookFile::ReadVersion() {
  const std::uint64_t size = file_.Size().value_or(0);
  // The version is the last word of the file. In a shorter file the unsigned subtraction would
  // wrap around.
  return size < kBookWordSize ? std::nullopt : ReadWordAt(size - kBookWordSize);
}

void OpenBooks() {
  OpenMainBook();
  OpenRepertoires();
  if (!books.books_file) PrintAndLog(kGeneral, "unable to open book file [%s].\n", NormalBooksPath().c_str());
  if (books.computer_book_file) {
    PrintAndLog(kGeneral, "found computer opening book file [%s].\n", ComputerBooksPath().c_str());
  }
  // A version that cannot be read counts as 0, and so as too old.
  if (books.book_file && books.book_file->ReadVersion().value_or(0) < kOldestVersion) {
    PrintAndLog(kAlways, "\nERROR!  book.bin not made by version 20.17 or later\n");
    books.book_file = books.books_file = books.active_books_file = nullptr;
  }
}

void ReopenBooks() {
  OpenMainBook();
  OpenRepertoires();
}

void CloseBooks() { books.book_file = books.books_file = books.computer_book_file = books.active_books_file = nullptr; }

void UseNormalBooks() { books.active_books_file = books.books_file; }

void UseComputerBooks() {
  books.active_books_file = books.computer_book_file ? books.computer_book_file : books.books_file;
}

bool UsePlayerBooks(const std::string& path) {
  const std::shared_ptr<BookFile> book = Open(path, FileMode::kRead);
  if (book) books.active_books_file = book;
  return book != nullptr;
}

bool InstallBook(const std::string& draft, const std::string& path) {
  // One system refuses to replace a file that is open, and the other would go on reading the old one.
  const std::vector<BookFile*> handles = FindHandlesOf(path);
  for (BookFile* const book : handles) book->Close();
  const bool is_installed = RenameFile(draft, path);
  for (BookFile* const book : handles) book->Reopen();
  // The main book may have been missing, read-only or at another path, so reopening the old
  // handles is not enough.
  if (is_installed) books.book_file = Open(path, FileMode::kUpdate);
  return is_installed;
}

}  // namespace pellik
