/*
 * Checks which files InitTablebases picks from a list of directories and what becomes of one it
 * cannot use. Its result is the largest number of men among the tables found, so a stray file that
 * was wrongly taken would raise the 3 to 4 or 6. Unusable files are tried in a separate engine
 * process, because they end the program and would take the test run with them.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

#include "tablebases/tablebases.h"
#include "tests/support/engine_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/tablebases/queries.h"
#include "tests/tablebases/table_writer.h"

namespace pellik::tablebases {
namespace {

constexpr const char* kRookMates = "w Kb6 Rh1 ka8";
constexpr const char* kRookHasMated = "b Kb6 Rh8 ka8";

TEST(Registration, FindsACompressedFileUnderEachOfItsNames) {
  const Cache cache;
  for (const char* name : {"krk.nbw.emd", "krk_nbw.emd", "krk_nbw_emd", "krknbw.emd"}) {
    const ScratchDirectory directory;
    directory.Write(name, ContentOf(kCompressedTables + "/krk.nbw.emd"));
    EXPECT_EQ(InitTablebases(directory.Path()), 3) << name;
    EXPECT_EQ(TablebaseMemory(), 20644 + 4 * 2 + 2 * 5 + 8 * 8296U);
    EXPECT_EQ(Probe(kRookMates), WinIn(1));
    // Only the half with white to move was written.
    EXPECT_EQ(Probe(kRookHasMated), tb_unavailable);
  }
}

TEST(Registration, TheFirstFileFoundIsKeptUntilTheNextRegistration) {
  const ScratchDirectory directory;
  // A draw in every entry tells this file from the fixture, where the same position is a win in 1.
  directory.Write("drawn/krk.nbw", std::string(27030, '\0'));
  directory.Write("drawn/krk.nbw.emd", "never looked at");
  // Nor are the second half of a symmetric table, a short name for six men, or an extent after a missing one.
  for (const char* name : {"knkn.nbb", "knnknnnbw.emd", "kqbnkq.0_nbw.emd", "kqbnkq.1.nbw"}) directory.Write(name, "");
  const Cache cache;

  EXPECT_EQ(InitTablebases(directory.Path() + ";" + directory.Path("drawn/") + "," + kPlainTables), 3);
  EXPECT_EQ(TablebaseMemory(), 0U);
  EXPECT_EQ(Probe(kRookMates), 0);
  // The drawn directory has no half for black to move, so this one comes from kPlainTables.
  EXPECT_EQ(Probe(kRookHasMated), LossIn(0));

  EXPECT_EQ(InitTablebases(kPlainTables), 3);
  EXPECT_EQ(Probe(kRookMates), WinIn(1));

  EXPECT_EQ(InitTablebases(directory.Path("absent")), 0);
  EXPECT_EQ(Probe(kRookMates), tb_unavailable);

  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(kPlainTables);
  EXPECT_EQ(InitTablebases("absent,"), 3) << "an empty piece is the working directory";
  // The working directory belongs to the whole process, so it is put back for the tests that
  // follow.
  std::filesystem::current_path(home);
}

TEST(Registration, AFileThatCannotBeUsedEndsTheProgram) {
  Recipe small_blocks = RecipeFor("plain");
  small_blocks.log2_block_size = 12;
  const std::string five_bytes = Compress(RecipeFor("plain"));
  // The sizes in the messages count entries, not bytes: five bytes of krnkbn, which has two-byte
  // entries, are reported as 2.
  const struct {
    const char* name;
    std::string content;
    const char* before;
    const char* after;
  } cases[] = {
      {"kpk.nbw", std::string(81663, '\0'), "", " corrupted 81664 81664 81663"},
      {"kpk.nbw.emd", five_bytes, "", " corrupted 81664 81664 5"},
      {"krnkbn.0.nbb.emd", five_bytes, "", " corrupted 1073741824 120485680 2"},
      {"kpk.nbw.emd", "too short", "Unable to read ", " - read error"},
      {"kpk.nbw.emd", std::string(five_bytes).replace(68, 1, "x"), "Unable to read ", " - file broken"},
      {"kpk.nbw.emd", Compress(small_blocks), "", ": Unsupported block size 4096"},
  };
  for (const auto& [name, content, before, after] : cases) {
    const ScratchDirectory directory;
    directory.Write(name, content);
    EngineProcess engine(directory, {"tbpath=.", "egtb"});
    EXPECT_THAT(engine.Finish(),
                testing::EndsWith(Format("*** %s.%c%s%s\n", before, kDirectorySeparator, name, after)));
    EXPECT_EQ(engine.ExitCode(), 1);
  }
}

}  // namespace
}  // namespace pellik::tablebases
