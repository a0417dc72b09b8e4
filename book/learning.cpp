#include "book/learning.h"

#include <cmath>

#include "book/book_files.h"
#include "book/choice.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

constexpr std::size_t kMaxBookMoves = 63;
constexpr int kSearchesJudged = 10;

struct SearchResult {
  int value = 0;
  int depth = 0;
};

// The moves are kept by key and not by their place in the file, which may be rebuilt or reopened during the game.
std::vector<BookChoice> book_moves;
std::array<SearchResult, kSearchesJudged> searches;  // the first after the book

bool IsLearning(LearningKind kind) { return books.book_file && (learn_options.learning & kind) != 0; }

// Each kind has one turn in a game. A single move out of book is too little to judge the opening by.
bool TakeTurn(LearningKind kind) {
  if (!IsLearning(kind) || shared.moves_out_of_book < 1) return false;
  PrintAndLog(kGeneral, "LearnBook() executed\n");
  learn_options.learning &= ~kind;
  return shared.moves_out_of_book > 1;
}

// Where the values were heading: the highest if they rose, the lowest if they fell.
SearchResult FindTrend(int least_depth) {
  const auto judged = std::span(searches).first(std::min(shared.moves_out_of_book, kSearchesJudged));
  const auto best = std::ranges::max_element(judged, {}, &SearchResult::value);
  const auto worst = std::ranges::min_element(judged, {}, &SearchResult::value);
  SearchResult trend = {std::max(best, worst)->value, least_depth};
  for (const auto [value, depth] : judged) {
    if (value == trend.value) trend.depth = std::max(trend.depth, depth);
  }
  return trend;
}

bool WasChosen(const BookChoice& move) { return move.book_move_choices > 1; }

bool BlendIntoBook(Key key, float learn) {
  constexpr float kUntouched = 0.0001F;
  Cluster cluster = books.book_file->ReadCluster(ClusterNumber(key));
  BookEntry* const entry = cluster.Find(key);
  if (entry == nullptr) return false;
  entry->learn = std::abs(entry->learn) < kUntouched ? learn : (learn + entry->learn) / 2;
  books.book_file->RewriteCluster(cluster);
  return true;
}

// The last real choice bears the whole verdict, and each earlier one a smaller share.
void LearnBook(int verdict) {
  const auto choices = static_cast<float>(std::ranges::count_if(book_moves, WasChosen));
  if (choices == 0) return;
  float choices_made = 0;
  for (const BookChoice& move : book_moves) {
    if (WasChosen(move)) ++choices_made;
    if (!BlendIntoBook(move.book_move_key, choices_made * (static_cast<float>(verdict) / 100) / choices)) return;
  }
}

void LearnFromTrend(int least_depth) {
  if (!TakeTurn(kBookLearning)) return;
  const auto [value, depth] = FindTrend(least_depth);
  const std::int64_t rating_difference = std::int64_t{learn_options.own_rating} - learn_options.opponent_rating;
  LearnBook(Signed(shared.engine_side, ComputeLearnValue(value, depth, rating_difference)));
}

}  // namespace

void RecordBookMove() {
  if (book_moves.size() < kMaxBookMoves) book_moves.push_back(last_book_choice);
}

void ForgetBookMoves() {
  book_moves.clear();
  searches = {};
}

void LearnFromSearch(int value, int depth) {
  const int number = shared.moves_out_of_book;
  if (number >= 1 && number <= kSearchesJudged) searches[number - 1] = {value, depth};
  if (number == kSearchesJudged + 1) LearnFromTrend(depth);
}

void LearnAtGameEnd() { LearnFromTrend(0); }

void LearnFromResult(int value) {
  if (TakeTurn(kResultLearning)) LearnBook(value);
}

int ComputeLearnValue(int value, int depth, std::int64_t rating_difference) {
  constexpr int kRatingClass = 200;
  constexpr int kMostClasses = 5;
  constexpr int kLargestValue = 600;
  constexpr int kLargestDepth = 19;
  // From five classes below the opponent to five above.
  constexpr float kGainFactors[] = {0.25F, 0.2F, 0.15F, 0.1F, 0.05F, 0.025F, 0.012F, 0.006F, 0.003F, 0.001F, 0.0F};
  constexpr float kLossFactors[] = {0.00625F, 0.0125F, 0.025F, 0.05F, 0.075F, 0.1F, 0.15F, 0.2F, 0.25F, 0.3F, 0.35F};

  const auto classes = std::clamp<std::int64_t>(rating_difference / kRatingClass, -kMostClasses, kMostClasses);
  const float factor = (value < 0 ? kLossFactors : kGainFactors)[kMostClasses + classes];
  const float trust = factor * static_cast<float>(std::clamp(depth, 0, kLargestDepth));
  return static_cast<int>(static_cast<float>(std::clamp(value, -kLargestValue, kLargestValue)) * trust);
}

void ClearLearnValues() {
  if (!books.book_file) return;
  for (int number = 0; number < kClusters; ++number) {
    Cluster cluster = books.book_file->ReadCluster(number);
    for (BookEntry& entry : cluster.entries) entry.learn = 0;
    books.book_file->RewriteCluster(cluster);
  }
}

}  // namespace pellik
