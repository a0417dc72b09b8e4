// The book builder. Each move of a PGN file becomes a record; the records are sorted in runs on disk, so that memory
// sets no limit to the size of a collection, and equal ones are counted as the runs are merged.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace pellik {

struct BookRecipe {
  std::string book_name;  // ".bin" is added if missing; with "book.bin" in it the book gets counts, else play weights
  std::string pgn_name;
  int maxply = 0;
  int minplay = 0;
  double win_percentage = 0;  // a move whose wins are fewer than this percentage of its losses is left out
  std::size_t records_per_run = 4'000'000;
};

enum class BuildOutcome {
  kBuilt,
  kFailed,
  kFatal,  // memory or file handles have run out
};

// Where the time of a build goes, for measuring it.
struct BuildTimes {
  std::chrono::steady_clock::duration read_and_parse{};
  std::chrono::steady_clock::duration sort{};  // of the runs, written to their files
  std::chrono::steady_clock::duration merge_and_write{};
};

// Reports its progress and every fault. A finished book becomes the main book; a build that fails leaves nothing
// behind and the old book as it was.
BuildOutcome BuildBook(const BookRecipe& recipe, BuildTimes* times = nullptr);

}  // namespace pellik
