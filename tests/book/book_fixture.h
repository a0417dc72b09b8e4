// For the tests of book/: an engine in the initial position, at home in an empty directory.
#pragma once

#include <gmock/gmock.h>

#include <filesystem>

#include "book/book_files.h"
#include "book/builder.h"
#include "book/choice.h"
#include "book/learning.h"
#include "engine/board/words.h"
#include "engine/moves/make_move.h"
#include "engine/moves/notation.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/scratch_directory.h"

namespace pellik {

// The same game so many times.
inline std::string Games(int count, const std::string& moves, const std::string& result = "*") {
  const std::string game =
      Format("[Site \"?\"]\n[Result \"%s\"]\n\n%s %s\n\n", result.c_str(), moves.c_str(), result.c_str());
  std::string text;
  for (int copy = 0; copy < count; ++copy) text += game;
  return text;
}

// Of the last move of the line.
inline Key KeyOf(std::string_view line, FullPosition full = InitialPosition()) {
  // The key belongs to the position before the move together with the move, so it is taken before
  // the position advances. An empty line plays nothing and gives 0.
  Key key = 0;
  for (const std::string& text : SplitTokens(line, " ")) {
    const Move move = ParseMoveSilently(full, text);
    EXPECT_TRUE(move) << text;
    key = BookKey(full, move);
    full = After(full, move);
  }
  return key;
}

class BookFixture : public EngineFixture {
 protected:
  // Members are initialised before this body runs, so former_directory_ already holds the old
  // directory when the process moves into home.
  BookFixture() {
    std::filesystem::current_path(home.Path());
    book_options = {};
    learn_options = {};
    shared.moves_out_of_book = 0;
    ForgetBookMoves();
  }

  // The books are dropped while home is still the working directory. The process leaves before the
  // members, home among them, are destroyed.
  ~BookFixture() override {
    books = {};
    std::filesystem::current_path(former_directory_);
  }

  // Answers what the builder prints.
  std::string Build(const std::string& pgn, BookRecipe recipe = {.book_name = "book", .pgn_name = "", .maxply = 60}) {
    // Whatever pgn_name the recipe brings is replaced by this file's name, so callers may leave it
    // empty.
    home.Write("games.pgn", pgn);
    recipe.pgn_name = "games.pgn";
    return OutputOf([&] { outcome = BuildBook(recipe); });
  }

  // From the main book.
  static std::optional<BookEntry> Entry(Key key) {
    // A main book must be open. Find points into the local cluster, hence the entry is copied out
    // before the cluster goes.
    const Cluster cluster = books.book_file->ReadCluster(ClusterNumber(key));
    const BookEntry* const entry = cluster.Find(key);
    return entry == nullptr ? std::nullopt : std::optional(*entry);
  }
  static std::optional<BookEntry> Entry(std::string_view line) { return Entry(KeyOf(line)); }

  // The line must already be in the main book, because the entry that Find returns is written
  // through without a check.
  static void SetLearnValue(std::string_view line, float learn) {
    Cluster cluster = books.book_file->ReadCluster(ClusterNumber(KeyOf(line)));
    cluster.Find(KeyOf(line))->learn = learn;
    books.book_file->RewriteCluster(cluster);
  }

  ScratchDirectory home;
  BuildOutcome outcome = BuildOutcome::kFailed;

 private:
  std::filesystem::path former_directory_ = std::filesystem::current_path();
};

}  // namespace pellik
