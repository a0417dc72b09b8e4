// Any text may be offered as PGN: the reader gets through it, and the builder makes a readable book of it or none.
#include <cstdlib>
#include <filesystem>

#include "book/book_files.h"
#include "book/builder.h"
#include "book/pgn_reader.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "tests/support/scratch_directory.h"

namespace pellik {
namespace {

// Keeps `full` in step with the game: a tag sets it to the start position the reader finds, or to
// the initial one where there is none, and a kMove token advances it. Moves in tokens of other
// kinds are checked against the same position but leave it alone.
void FollowGames(const std::string& path) {
  File file(path, FileMode::kRead);
  PgnTags tags;
  PgnReader reader(file, tags);
  FullPosition full = InitialPosition();
  for (PgnToken token; (token = reader.ReadPgnToken(Suggestions::kReport)).kind != PgnToken::kEnd;) {
    if (token.IsTag()) {
      full = FindStartPosition(reader).value_or(GameStart{InitialPosition()}).full;
    } else if (const Move move = ParsePgnMove(full, token.text)) {
      // Aborting is how a broken rule reaches the fuzzer, which then keeps the input that caused
      // it.
      if (!IsLegalMove(full, move)) std::abort();
      if (token.kind == PgnToken::kMove) full = After(full, move);
    }
  }
}

void Build(const ScratchDirectory& home) {
  const BookRecipe recipe = {.book_name = "book", .pgn_name = "games.pgn", .maxply = 40, .records_per_run = 32};
  // Outcomes other than kBuilt pass without a look at the version, since text without a usable
  // game may give no book.
  if (BuildBook(recipe) == BuildOutcome::kBuilt && books.book_file->ReadVersion() != VersionWord(22, 0)) std::abort();
  // These working files must be gone whatever the outcome was.
  if (home.Has("sort.1") || home.Has("book.bin.tmp")) std::abort();
}

}  // namespace
}  // namespace pellik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellik;
  static const ScratchDirectory home;
  [[maybe_unused]] static const bool is_ready = (InitMagicAttacks(), true);
  const std::filesystem::path former_directory = std::filesystem::current_path();
  // The names in the recipe are relative, so the run has to take place inside `home`.
  std::filesystem::current_path(home.Path());
  home.Write("games.pgn", {reinterpret_cast<const char*>(data), size});
  FollowGames("games.pgn");
  Build(home);
  std::filesystem::current_path(former_directory);
  return 0;
}
