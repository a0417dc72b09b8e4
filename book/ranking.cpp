/*
 * Looks up the moves of a position in the books and puts them in order of merit. RankBookMoves
 * first gathers an entry for each root move that a book holds, then screens, weighs and sorts
 * them. Screening has to come before weighing, since the ranges used there leave out moves marked
 * kMistake. FindMostPlayedReply stands apart: it needs no search tree and compares play counts
 * alone.
 */
#include "book/ranking.h"

#include "book/book_files.h"
#include "book/choice.h"
#include "engine/eval/evaluate.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/state/shared_block.h"

namespace pellik {
namespace {

// A null book reads as an empty cluster, so callers may search the result without asking whether
// the book is open.
Cluster ReadMovesOf(const std::shared_ptr<BookFile>& book, const Position& position) {
  return book ? book->ReadCluster(ClusterNumber(position.hash_key)) : Cluster{};
}

bool IsRepetitionOrFifty(const SearchTree& tree, const FullPosition& full) {
  return full.state.IsFiftyMoveDraw() ||
         std::ranges::count(tree.repetitions[full.wtm].Keys(), full.position.hash_key) > 0;
}

// Material is subtracted so that a capture earns nothing for what it wins. Both calls take the
// mover's side, which keeps the score in the mover's view.
int ScorePosition(SearchTree& tree, Side wtm, Move move) {
  tree.move_at_ply[kRootPly] = move;
  PlayMove(tree, kRootPly, move, wtm);
  const int score = EvaluatePosition(tree, kRootPly + 1, wtm) - tree.position.Material(wtm);
  TakeBackMove(tree, kRootPly, move, wtm);
  return score;
}

// The file may hold any number at all.
int LearnInCentipawns(const BookEntry& entry) {
  constexpr double kLimit = kMaxEvaluation;
  // Clamped while still a double, since casting one beyond the range of int is undefined.
  return static_cast<int>(std::clamp(entry.learn * 100.0, -kLimit, kLimit));
}

BookMoves GatherBookMoves(SearchTree& tree, Side wtm) {
  if (!books.book_file) return {};
  const FullPosition root = tree.At(kRootPly, wtm);
  const Cluster repertoire = ReadMovesOf(books.active_books_file, root.position);
  const Cluster games = ReadMovesOf(books.book_file, root.position);

  BookMoves moves;
  for (const RootMoveEntry& entry : shared.root_moves) {
    // Stands before the lookup, so a move that no book holds counts too, and what was gathered so
    // far is dropped.
    if (IsRepetitionOrFifty(tree, After(root, entry.move))) return {};
    const Key key = BookKey(root, entry.move);
    const BookEntry* const wished = repertoire.Find(key);
    const BookEntry* const played = games.Find(key);
    if (wished == nullptr && played == nullptr) continue;

    // The repertoire's count becomes play_weight and is never added to played; a move found only
    // there takes its learn value along.
    const BookEntry wish = wished != nullptr ? *wished : BookEntry{};
    const BookEntry record = played != nullptr ? *played : BookEntry{.learn = wish.learn};
    moves.push_back({.move = entry.move,
                     .flags = record.flags() | wish.flags(),
                     .played = record.played() + (shared.puzzling ? 1 : 0),
                     .learn = Signed(wtm, LearnInCentipawns(record)),
                     .score = ScorePosition(tree, wtm, entry.move),
                     .play_weight = wish.played()});
  }
  return moves;
}

// Of one column, over the moves without "?".
struct Range {
  // Starting the wrong way round makes an empty range show least above most, for which Place
  // answers 0.
  int least = 999'999;
  int most = -999'999;

  Range(const BookMoves& moves, int BookMove::*column) {
    for (const BookMove& move : moves) {
      if (move.Has(kMistake)) continue;
      least = std::min(least, move.*column);
      most = std::max(most, move.*column);
    }
  }

  // From 0 for the least to 1 for the most. A spread below `least_spread` counts for less.
  float Place(int value, int least_spread = 0) const {
    if (least >= most) return 0;
    // With values from 10 to 30 and a least spread of 50, 30 gets 20 / 50 = 0.4 instead of 1. A
    // move marked kMistake may fall outside 0 to 1, as it had no part in the range.
    return static_cast<float>(value - least) / static_cast<float>(std::max(most - least, least_spread));
  }
};

// What the book's author has praised or asked for is above suspicion.
void Screen(BookMove& move, Side wtm, int most_played) {
  constexpr int kLearnedBad = -80;
  constexpr int kLearnedGood = 100;
  // Whole division: at a most of 95, 8 games are rare and 9 are not; below 10, no move is.
  const bool is_rare = book_options.book_random != 0 && move.played < most_played / 10;
  const bool is_suspect = move.learn <= kLearnedBad || !move.Has(WinFlag(wtm)) || is_rare;
  if (is_suspect && move.play_weight == 0 && !move.Has(kPraised)) move.flags |= kMistake;
  if ((move.learn >= kLearnedGood && !move.Has(kCondemned)) || move.play_weight != 0) move.flags |= kGood;
}

void Weigh(BookMoves& moves, int most_played) {
  constexpr float kScale = 1000;
  constexpr int kLeastScoreSpread = 50;
  const Range learned(moves, &BookMove::learn);
  const Range scores(moves, &BookMove::score);
  for (BookMove& move : moves) {
    // The added one avoids dividing by zero when no move has been played.
    const float frequency = static_cast<float>(move.played) / static_cast<float>(most_played + 1);
    move.sortv = 1 + frequency * kScale * book_options.book_weight_freq;
    move.sortv += learned.Place(move.learn) * kScale * book_options.book_weight_learn;
    move.sortv += scores.Place(move.score, kLeastScoreSpread) * kScale * book_options.book_weight_eval;
  }
}

void FavourPraisedMoves(BookMoves& moves) {
  constexpr float kPraisedBonus = 8000;
  constexpr float kSoundBonus = 4000;
  if (std::ranges::none_of(moves, [](const BookMove& move) { return move.Has(kPraised); })) return;
  for (BookMove& move : moves) {
    if (move.Has(kPraised)) move.sortv += kPraisedBonus;
    // A move both praised and not condemned gets both bonuses, 12000 together.
    if (!move.Has(kCondemned)) move.sortv += kSoundBonus;
  }
}

}  // namespace

BookMoves RankBookMoves(SearchTree& tree, Side wtm) {
  BookMoves moves = GatherBookMoves(tree, wtm);
  const int most_played = Range(moves, &BookMove::played).most;
  for (BookMove& move : moves) Screen(move, wtm, most_played);
  Weigh(moves, most_played);
  FavourPraisedMoves(moves);
  // Any play weight outranks any merit, and equals keep the order of the root list.
  std::ranges::stable_sort(moves, std::greater{},
                           [](const BookMove& move) { return std::pair(move.play_weight, move.sortv); });
  return moves;
}

Move FindMostPlayedReply(const FullPosition& full) {
  const Cluster games = ReadMovesOf(books.book_file, full.position);
  Move reply = kNoMove;
  // Below zero, so that an entry with no games can still be chosen; on a tie the move generated
  // first stays.
  int most_played = -1;
  for (const Move move : GenLegalMoves(full)) {
    const BookEntry* const entry = games.Find(BookKey(full, move));
    if (entry == nullptr || entry->played() <= most_played) continue;
    reply = move;
    most_played = entry->played();
  }
  return reply;
}

}  // namespace pellik
