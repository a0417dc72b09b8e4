/*
 * Tries the file class against real files in a scratch directory, a new one for each test or table
 * row. Expected contents are mostly read back through ScratchDirectory, which opens files in
 * binary mode, so that a translated line end would show. The tests cover opening and closing in
 * each mode, large offsets, splitting into lines, the position shared by line reads, block reads
 * and writes, and renaming.
 */
#include "platform/file.h"

#include <gmock/gmock.h>

#include "tests/support/scratch_directory.h"

namespace pellik {
namespace {

TEST(File, EachModeTreatsAMissingAndAnExistingFileInItsOwnWay) {
  const struct {
    FileMode mode;
    bool opens_missing;
    bool opens_existing;
    // The content once "new\n" has been written and the file closed. kUpdate overwrites from the
    // start and keeps the rest, so the first four bytes of "old text" give way and "new\ntext"
    // remains; kCreate empties the file first.
    const char* after_writing;
  } cases[] = {
      {FileMode::kRead, false, true, "old text"},
      {FileMode::kUpdate, false, true, "new\ntext"},
      {FileMode::kCreate, true, true, "new\n"},
      {FileMode::kCreateNew, true, false, "old text"},
  };
  for (const auto& [mode, opens_missing, opens_existing, after_writing] : cases) {
    SCOPED_TRACE(static_cast<int>(mode));
    const ScratchDirectory directory;
    // The path of the directory itself must not open as a file in any of the modes.
    EXPECT_FALSE(File(directory.Path(), mode));
    EXPECT_EQ(static_cast<bool>(File(directory.Path("missing"), mode)), opens_missing);
    EXPECT_EQ(FileExists(directory.Path("missing")), opens_missing);

    directory.Write("existing", "old text");
    File file(directory.Path("existing"), mode);
    ASSERT_EQ(static_cast<bool>(file), opens_existing);
    if (file) {
      file.Write("new\n");
      // In kRead the write cannot succeed, and Close is where that must show.
      EXPECT_EQ(file.Close(), mode != FileMode::kRead);
    }
    EXPECT_EQ(directory.Read("existing"), after_writing);
  }
}

TEST(File, OffsetsReachBeyondFourGibibytes) {
  // Cut to 32 bits, this offset would be 2, and "far\n" would land inside "near\n" and spoil the
  // first line.
  constexpr std::uint64_t kFar = (std::uint64_t{1} << 32) + 2;
  const ScratchDirectory directory;
  File file(directory.Path("sparse"), FileMode::kCreate);
  ASSERT_TRUE(file && file.Write("near\n") && file.Seek(kFar) && file.Write("far\n"));
  EXPECT_EQ(file.Size(), kFar + 4);
  ASSERT_TRUE(file.Seek(0));
  EXPECT_EQ(file.ReadLine(), "near");
  ASSERT_TRUE(file.Seek(kFar));
  EXPECT_EQ(file.ReadLine(), "far");
}

TEST(File, LinesOfAnyLengthAndContentEndInEitherWayOrNotAtAll) {
  const std::string cut(kLongestTextLine, 'x');
  // The length is given because the first byte is a zero, at which a plain C string would end.
  const std::string odd_bytes("\0\x1A\xFF", 3);
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"\r", {""}},
      {"one\r\n\nlast", {"one", "", "last"}},
      {"a\rb\r\r\n", {"a\rb\r"}},
      {odd_bytes + "\n" + odd_bytes, {odd_bytes, odd_bytes}},
      // Across the edges of the blocks in which a file may be read, with the carriage return on one side and the line
      // feed on the other.
      {std::string(4095, 'a') + "\r\nnext", {std::string(4095, 'a'), "next"}},
      {std::string(4096, 'a') + "\r\nnext", {std::string(4096, 'a'), "next"}},
      {std::string(65535, 'a') + "\r\nnext", {std::string(65535, 'a'), "next"}},
      {std::string(65536, 'a') + "\r\nnext", {std::string(65536, 'a'), "next"}},
      {cut + "\r\n", {cut}},
      {cut + "yyy\r\nnext\n", {cut, "next"}},
      {cut + "yyy", {cut}},
  };
  // A line loses its line feed and at most one carriage return before it, or one at the very end
  // of the file. Beyond kLongestTextLine the rest of a line is dropped, not handed out as a
  // further line.
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text.substr(0, 20));
    const ScratchDirectory directory;
    directory.Write("text", text);
    File file(directory.Path("text"), FileMode::kRead);
    std::vector<std::string> lines;
    while (const auto line = file.ReadLine()) lines.push_back(*line);
    EXPECT_EQ(lines, expected);
  }
}

TEST(File, WhatFollowsALineIsReadOrWrittenWhereTheLineEnds) {
  const ScratchDirectory directory;
  directory.Write("text", "first\nsecond\nthird\n");
  File file(directory.Path("text"), FileMode::kUpdate);
  ASSERT_EQ(file.ReadLine(), "first");
  std::string bytes(3, ' ');
  EXPECT_EQ(file.Read(std::as_writable_bytes(std::span(bytes))), 3);
  EXPECT_EQ(bytes, "sec");
  EXPECT_EQ(file.ReadLine(), "ond");
  // The reads so far have used "first\n" and "second\n", 13 bytes, so the write must begin at
  // offset 13 even if more has been buffered.
  ASSERT_TRUE(file.Write("THIRD") && file.Close());
  EXPECT_EQ(directory.Read("text"), "first\nsecond\nTHIRD\n");
}

TEST(File, RenamingReplacesAFileOfThatName) {
  const ScratchDirectory directory;
  directory.Write("from", "new");
  directory.Write("to", "old");
  EXPECT_TRUE(RenameFile(directory.Path("from"), directory.Path("to")));
  // The first call has taken the source away, so a second one must fail and leave the target as it
  // is.
  EXPECT_FALSE(RenameFile(directory.Path("from"), directory.Path("to")));
  EXPECT_EQ(directory.Read("to"), "new");
}

}  // namespace
}  // namespace pellik
