#include "book/choice.h"

#include <cmath>
#include <utility>

#include "book/layout.h"
#include "book/listing.h"
#include "book/ranking.h"
#include "engine/moves/make_move.h"
#include "engine/search/root_moves.h"
#include "engine/search/think.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// A game can transpose back into the book, but hardly after so many moves.
constexpr int kMaxMovesOutOfBook = 6;

// A book line that the search values below this is not trusted.
constexpr int kLeastSearchedValue = -50;

using RootMoves = std::vector<RootMoveEntry>;

// The result of a choice is a variation, which is empty when the book declines.
PvRecord LineOf(Move move, Move reply = kNoMove) {
  return {.path = {kNoMove, move, reply}, .pathl = static_cast<std::uint8_t>(reply ? 2 : 1)};
}

BookMoves WithFlags(BookMoves moves, int flags) {
  std::erase_if(moves, [=](const BookMove& move) { return !move.Has(flags); });
  return moves;
}

// The repertoire's moves if it asks for any, else all that are not condemned.
BookMoves FindCandidates(BookMoves moves) {
  const bool has_repertoire = std::ranges::any_of(moves, [](const BookMove& move) { return move.play_weight != 0; });
  std::erase_if(moves,
                [=](const BookMove& move) { return has_repertoire ? move.play_weight == 0 : move.Has(kCondemned); });
  for (BookMove& move : moves) move.sortv = std::trunc(move.sortv);
  return moves;
}

// Keeps the moves with the best of the accepted marks. True when that mark is praise, which needs no search.
bool NarrowByMarks(BookMoves& candidates) {
  for (const int flags : std::array<int, 4>{kBrilliant, kGood, kEqual, ~0}) {
    BookMoves marked = WithFlags(candidates, flags & book_options.accept_mask);
    if (marked.empty()) continue;
    candidates = std::move(marked);
    return flags == kBrilliant || flags == kGood;
  }
  return false;
}

// The width leaves room for every "!".
BookMoves TakeBestFew(BookMoves candidates) {
  const std::size_t width = std::max(book_options.book_width, 0);
  candidates.resize(std::max(std::min(candidates.size(), width), WithFlags(candidates, kGood).size()));
  return candidates;
}

// The merit of a repertoire move is its percentage, on a scale where what is left of the hundred weighs 1000.
void ApplyPlayWeights(BookMoves& considered) {
  constexpr float kRestWeight = 1000;
  constexpr int kMostPercent = 99;
  int percent = 0;
  for (const BookMove& move : considered) percent = std::min(percent + move.play_weight, kMostPercent);
  const float whole = kRestWeight / (1 - static_cast<float>(percent) / 100);
  for (BookMove& move : considered) {
    if (move.play_weight != 0) move.sortv = static_cast<float>(move.play_weight) * whole / 100;
  }
}

// A whole number below `total`. The generator starts alike in every run, so the clock decides how far it is wound on.
double DrawLot(double total) {
  constexpr int kWindings = 13;
  constexpr double kDrawRange = 0x1p31;
  for (TimeReading skipped = ReadCentiseconds() / kSecond % kWindings; skipped > 0; --skipped) DrawRandom();
  const double draw = std::abs(static_cast<double>(static_cast<std::int32_t>(DrawRandom())));
  return total <= kDrawRange ? std::fmod(draw, total) : std::trunc(draw / kDrawRange * total);
}

// Squaring the merit makes the better moves much the likelier.
const BookMove& DrawByWeight(const BookMoves& considered) {
  const auto weight = [](const BookMove& move) -> double {
    return move.play_weight != 0 ? move.sortv : double{move.sortv} * move.sortv;
  };
  double total = 0;
  for (const BookMove& move : considered) total = std::trunc(total + weight(move));
  double lot = DrawLot(std::max(total, 1.0));
  for (const BookMove& move : considered) {
    lot = std::trunc(lot - weight(move));
    if (lot < 0) return move;
  }
  return considered.back();
}

PvRecord ChooseByChance(const FullPosition& root, const BookMoves& considered, const BookListing& listing) {
  const BookMove& choice = DrawByWeight(considered);
  const Move reply = search_options.tournament_mode ? kNoMove : FindMostPlayedReply(After(root, choice.move));
  listing.PrintChoice(choice, reply);
  return LineOf(choice.move, reply);
}

// Answers the value, and leaves the root list as it was. Commands may run meanwhile, and close or replace the books.
int ThinkAmong(RootMoves moves, Side wtm) {
  const RootMoves all_moves = std::exchange(shared.root_moves, std::move(moves));
  think_memory.last_pv.path_depth = 0;
  shared.booking = true;
  const int value = ThinkIteratively(wtm, ThinkKind::kNormal, true);
  shared.booking = false;
  shared.root_moves = all_moves;
  return value;
}

PvRecord ChooseBySearch(const BookMoves& considered, Side wtm) {
  RootMoves moves;
  for (const BookMove& move : considered) moves.push_back({move.move});
  const int value = ThinkAmong(std::move(moves), wtm);

  // Input that has stopped this search is waiting for the whole think to end, and no other search may follow.
  const bool was_interrupted = IsAborted() && !shared.time_stop;
  if (was_interrupted) return RootTree().best_line[0];
  shared.abort_search = false;
  return value >= kLeastSearchedValue ? RootTree().best_line[0] : PvRecord{};
}

// A book move of the opponent will be answered at once, so his time is better spent on the best move outside it.
PvRecord PuzzleOverOtherMoves(const BookMoves& considered, Move best_book_move, Side wtm) {
  BuildRootMoveList(wtm);
  RootMoves others = shared.root_moves;
  std::erase_if(others, [&](const RootMoveEntry& entry) {
    return std::ranges::count(considered, entry.move, &BookMove::move) > 0;
  });
  PrintAndLog(kGeneral, "               moves considered {only non-book moves}\n");
  if (others.size() <= 1) return LineOf(best_book_move);
  ThinkAmong(std::move(others), wtm);
  return RootTree().best_line[0];
}

bool IsSearchCalledFor(const BookMoves& considered) {
  const bool is_thin = search_options.tournament_mode && considered.back().played < book_options.book_trigger;
  return !shared.puzzling && (book_options.book_random == 0 || is_thin);
}

PvRecord ChooseAmong(const BookMoves& moves, const FullPosition& root) {
  const BookListing listing(root, moves);
  if (book_options.show_book) listing.PrintScreened(moves);

  BookMoves candidates = FindCandidates(moves);
  if (candidates.empty()) return {};
  if (!shared.puzzling) shared.kibitz_text = listing.FormatShares(candidates);
  const bool is_by_rule = !shared.puzzling && NarrowByMarks(candidates);
  PrintAndLog(kGeneral, "               book moves {%s}\n", listing.FormatNames(candidates).c_str());

  BookMoves considered = TakeBestFew(candidates);
  ApplyPlayWeights(considered);
  if (book_options.show_book) {
    PrintAndLog(kGeneral, "               moves considered {%s}\n", listing.FormatNames(considered).c_str());
    listing.PrintConsidered(considered);
  }

  const Move best = candidates.front().move;
  if (shared.puzzling && search_options.tournament_mode) return PuzzleOverOtherMoves(considered, best, root.wtm);
  if (considered.empty()) return {};
  if (!IsSearchCalledFor(considered)) return ChooseByChance(root, considered, listing);
  return is_by_rule ? LineOf(best) : ChooseBySearch(considered, root.wtm);
}

}  // namespace

bool ChooseBookMove(SearchTree& tree, Side wtm, bool root_list_ready) {
  if (shared.moves_out_of_book > kMaxMovesOutOfBook) return false;
  if (!root_list_ready) BuildRootMoveList(wtm);
  const BookMoves moves = RankBookMoves(tree, wtm);
  if (moves.empty()) return false;

  const FullPosition root = tree.At(kRootPly, wtm);
  const PvRecord line = ChooseAmong(moves, root);
  if (!line.FirstMove()) return false;
  tree.best_line[kRootPly] = line;
  last_book_choice = {BookKey(root, line.FirstMove()), static_cast<int>(moves.size())};
  return true;
}

}  // namespace pellik
