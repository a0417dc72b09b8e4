// What the choice of a book move shows of its work.
#pragma once

#include <cstdint>
#include <string>

#include "book/ranking.h"

namespace pellik {

class BookListing {
 public:
  // Each move's share of the games is taken among `all_moves`.
  BookListing(const FullPosition& root, const BookMoves& all_moves);

  // "e4, d4, c4", and for the audience "book moves (e4 50%, d4 30%, c4 20%)".
  std::string FormatNames(const BookMoves& moves) const;
  std::string FormatShares(const BookMoves& moves) const;

  // The two tables of "show book".
  void PrintScreened(const BookMoves& moves) const;
  void PrintConsidered(const BookMoves& moves) const;

  void PrintChoice(const BookMove& choice, Move reply) const;

 private:
  int Share(const BookMove& move) const;
  void PrintRow(const BookMove& move, const std::string& learn, int acceptable_flags) const;

  FullPosition root_;
  std::int64_t total_played_ = 0;
};

}  // namespace pellik
