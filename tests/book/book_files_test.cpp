/*
 * Checks how book files are opened, read, cleared of learn values and chosen for an opponent. Most
 * tests build a tiny book with Image, damage or alter a few of its bytes, and pass it to Open,
 * which closes the books, writes the image as book.bin and returns what OpenBooks prints. They
 * then look at the shared `books` state or at the bytes left in the file.
 */
#include "book/book_files.h"

#include "tests/book/book_fixture.h"

namespace pellik {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class BookFiles : public BookFixture {
 protected:
  static constexpr int kCluster = 2;
  static constexpr int kIndexWord = kCluster * kBookWordSize;
  static constexpr int kCount = kBookIndexSize;
  // After the index come a count of 4 bytes, then the entry: 8 bytes of position, 4 of status and
  // move, and the learn value, which thus starts at 4 + 8 + 4 = 16. The version word follows at
  // 20.
  static constexpr int kLearn = kCount + 16;
  static constexpr int kVersionWord = kCount + 20;

  // A book of one entry, with `bytes` written over it at `place`.
  static std::string Image(int place = 0, const std::string& bytes = "") {
    std::string image(kBookIndexSize, '\xFF');
    image.replace(kIndexWord, 4, "\x00\x00\x02\x00"s);
    image += "\x01\x00\x00\x00"s + "\x01\x02\x03\x04\x05\x06\x04\x00"s + "\x05\x01\x00\x8A"s + "\x00\x00\x00\xBF"s;
    image += "\x00\x00\x16\x00"s;
    return image.replace(place, bytes.size(), bytes);
  }

  std::string Open(const std::string& image) {
    CloseBooks();
    home.Write("book.bin", image);
    return OutputOf(OpenBooks);
  }
};

TEST_F(BookFiles, EntriesAreLittleEndianAndClearingTouchesOnlyTheLearnValues) {
  Open(Image());
  EXPECT_THAT(books.book_file->ReadCluster(kCluster).entries,
              ElementsAre(BookEntry{0x0004060504030201, 0x8A000105, -0.5F}));
  ClearLearnValues();
  EXPECT_TRUE(home.Read("book.bin") == Image(kLearn, "\x00\x00\x00\x00"s));
}

TEST_F(BookFiles, ADamagedClusterHoldsNoMovesAndIsNeverWritten) {
  // Literals with zero bytes need the s suffix, or they would end at the first zero. The count of
  // 8001 (0x1F41) comes with 8000 more entries, so the file is long enough and only the count is
  // at fault. The offset inside the index is 12, where a count of 1 and zeros would otherwise pass
  // for a cluster. The last image is just the version word.
  const std::pair<const char*, std::string> cases[] = {
      {"negative count", Image(kCount, "\xFF\xFF\xFF\xFF")},
      {"count of 8001", Image(kCount, "\x41\x1F").insert(kVersionWord, 8000 * kBookEntrySize, '\0')},
      {"entries past the end", Image(kCount, "\x02")},
      {"offset past the end", Image(kIndexWord, "\xFF\xFF\xFF\x7F")},
      {"offset inside the index", Image(0, std::string(40, '\0')).replace(kIndexWord, 5, "\x0C\x00\x00\x00\x01"s)},
      {"no number", Image(kLearn, "\x00\x00\xC0\x7F"s)},
      {"infinite", Image(kLearn, "\x00\x00\x80\xFF"s)},
      {"no index", Image().substr(kVersionWord)},
  };
  for (const auto& [damage, image] : cases) {
    Open(image);
    EXPECT_THAT(books.book_file->ReadCluster(kCluster).entries, IsEmpty()) << damage;
    ClearLearnValues();
    EXPECT_TRUE(home.Read("book.bin") == image) << damage;
  }
}

TEST_F(BookFiles, OnlyTheMainBookMustBeRecent) {
  home.Write("books.bin", "");
  // The version is the file's last word, major number in the upper half: 0x00140010 is 20.16, one
  // short of the limit, and 0x00150000 is 21.0, accepted though its minor number is below 17.
  // 0x80160000 has the top bit set and is refused, as is an empty file.
  const std::pair<std::string, bool> cases[] = {{Image(kVersionWord, "\x10\x00\x14\x00"s), false},
                                                {Image(kVersionWord, "\x11\x00\x14\x00"s), true},
                                                {Image(kVersionWord, "\x00\x00\x15\x00"s), true},
                                                {Image(kVersionWord, "\x00\x00\x16\x80"s), false},
                                                {"", false}};
  for (const auto& [image, is_accepted] : cases) {
    EXPECT_EQ(Open(image), is_accepted ? "" : "\nERROR!  book.bin not made by version 20.17 or later\n");
    EXPECT_EQ(books.book_file != nullptr, is_accepted);
    EXPECT_EQ(books.active_books_file != nullptr, is_accepted);
  }
}

TEST_F(BookFiles, TheRepertoireFollowsTheOpponent) {
  EXPECT_EQ(OutputOf(OpenBooks),
            "unable to open book file [./book.bin].\nbook is disabled\nunable to open book file [./books.bin].\n");
  home.Write("books.bin", "");
  OutputOf(OpenBooks);
  // With no bookc.bin yet, the normal books stay active.
  UseComputerBooks();
  EXPECT_EQ(books.active_books_file->path(), "./books.bin");

  home.Write("bookc.bin", "");
  home.Write("ann.bin", "");
  EXPECT_THAT(OutputOf(OpenBooks), HasSubstr("found computer opening book file [./bookc.bin].\n"));
  UseComputerBooks();
  // A player without a book of their own leaves the computer books, chosen just before, in place.
  EXPECT_FALSE(UsePlayerBooks("bob.bin"));
  EXPECT_EQ(books.active_books_file->path(), "./bookc.bin");
  EXPECT_TRUE(UsePlayerBooks("ann.bin"));
  EXPECT_EQ(books.active_books_file->path(), "ann.bin");
  UseNormalBooks();
  EXPECT_EQ(books.active_books_file->path(), "./books.bin");
}

}  // namespace
}  // namespace pellik
