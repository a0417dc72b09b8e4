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
    EXPECT_FALSE(File(directory.Path(), mode));
    EXPECT_EQ(static_cast<bool>(File(directory.Path("missing"), mode)), opens_missing);
    EXPECT_EQ(FileExists(directory.Path("missing")), opens_missing);

    directory.Write("existing", "old text");
    File file(directory.Path("existing"), mode);
    ASSERT_EQ(static_cast<bool>(file), opens_existing);
    if (file) {
      file.Write("new\n");
      EXPECT_EQ(file.Close(), mode != FileMode::kRead);
    }
    EXPECT_EQ(directory.Read("existing"), after_writing);
  }
}

TEST(File, OffsetsReachBeyondFourGibibytes) {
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
  const std::string long_line(100'000, 'x');
  const std::string odd_bytes("\0\x1A\xFF", 3);
  const ScratchDirectory directory;
  directory.Write("text", "one\r\n\n" + long_line + "\n" + odd_bytes + "\nlast");
  File file(directory.Path("text"), FileMode::kRead);
  std::vector<std::string> lines;
  while (const auto line = file.ReadLine()) lines.push_back(*line);
  EXPECT_THAT(lines, testing::ElementsAre("one", "", long_line, odd_bytes, "last"));
}

TEST(File, RenamingReplacesAFileOfThatName) {
  const ScratchDirectory directory;
  directory.Write("from", "new");
  directory.Write("to", "old");
  EXPECT_TRUE(RenameFile(directory.Path("from"), directory.Path("to")));
  EXPECT_FALSE(RenameFile(directory.Path("from"), directory.Path("to")));
  EXPECT_EQ(directory.Read("to"), "new");
}

}  // namespace
}  // namespace pellik
