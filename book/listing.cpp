/*
 * Formats book moves in algebraic notation and prints the tables and the final line of a choice.
 * The constructor fixes the root position and the sum of games, on which the later names and
 * percentages rest. Both tables go through PrintRow, and differ there in the learn column and in
 * the flags that make a move playable.
 */
#include "book/listing.h"

#include "book/choice.h"
#include "engine/moves/make_move.h"
#include "engine/moves/notation.h"
#include "engine/state/number_text.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

template <typename Describe>
std::string Enumerate(const BookMoves& moves, Describe describe) {
  std::string text;
  for (const BookMove& move : moves) text.append(text.empty() ? "" : ", ").append(describe(move));
  return text;
}

}  // namespace

BookListing::BookListing(const FullPosition& root, const BookMoves& all_moves) : root_(root) {
  // Moves that the choice drops later still count here, so the shares of a shorter list can add up
  // to less than 100.
  for (const BookMove& move : all_moves) total_played_ += move.played;
}

std::string BookListing::FormatNames(const BookMoves& moves) const {
  return Enumerate(moves, [&](const BookMove& move) { return FormatSan(root_, move.move); });
}

std::string BookListing::FormatShares(const BookMoves& moves) const {
  const auto describe = [&](const BookMove& move) {
    return FormatSan(root_, move.move) + Format(" %d%%", Share(move));
  };
  return Format("book moves (%s)\n", Enumerate(moves, describe).c_str());
}

void BookListing::PrintScreened(const BookMoves& moves) const {
  PrintAndLog(kGeneral, "  after screening, the following moves can be played\n");
  PrintAndLog(kGeneral, "  move     played    %%  score    learn    sortv   P%%  P\n");
  for (const BookMove& move : moves) PrintRow(move, Format("%9.2f", move.learn / 100.0), kPraised);
}

void BookListing::PrintConsidered(const BookMoves& moves) const {
  PrintAndLog(kGeneral, "  move     played    %%  score     sortv  P%%  P\n");
  for (const BookMove& move : moves) PrintRow(move, "", 0);
}

void BookListing::PrintChoice(const BookMove& choice, Move reply) const {
  // Only accepted marks are shown beside the move.
  std::string line = FormatSan(root_, choice.move) + MarkText(choice.flags & book_options.accept_mask);
  // The reply belongs to the position after the choice, so its notation must be formed there and
  // not at the root.
  if (reply) line.append(" ").append(FormatSan(After(root_, choice.move), reply));
  PrintAndLog(kGeneral, "               book   0.0s    %3d%%    %s\n", Share(choice), line.c_str());
}

// Rounds down: 1 game of 3 gives 33. The least divisor of 1 prevents a division by zero when no
// move has any games.
int BookListing::Share(const BookMove& move) const {
  return static_cast<int>(std::int64_t{move.played} * 100 / std::max<std::int64_t>(total_played_, 1));
}

void BookListing::PrintRow(const BookMove& move, const std::string& learn, int acceptable_flags) const {
  // A flag in reject_mask makes the move N whatever else it has. Otherwise one accepted flag, a
  // win for the side to move or one of the caller's flags is enough for Y.
  const bool is_playable =
      !move.Has(book_options.reject_mask) && move.Has(book_options.accept_mask | WinFlag(root_.wtm) | acceptable_flags);
  // The learn text brings its own width, so an empty one leaves the whole column out.
  PrintAndLog(kGeneral, "%6s%-2s   %6d  %3d%s%s %9.1f %3d  %c\n", FormatSan(root_, move.move).c_str(),
              MarkText(move.flags), move.played, Share(move), FormatScore(move.score, root_.wtm).c_str(), learn.c_str(),
              move.sortv, move.play_weight, is_playable ? 'Y' : 'N');
}

}  // namespace pellik
