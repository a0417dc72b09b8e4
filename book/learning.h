// Learning: the engine judges the opening that the book gave it, once by its first searches after the book and once
// by the result, and writes the verdict beside the moves it chose in the main book.
#pragma once

#include <cstdint>

namespace pellik {

enum LearningKind : int { kBookLearning = 1, kResultLearning = 2 };

struct LearnOptions {
  int learning = 7;  // a kind's bit is cleared when it has been carried out, until a new game restores it
  int own_rating = 2500;
  int opponent_rating = 2500;
};

inline LearnOptions learn_options;

inline constexpr int kWinLearnValue = 300;

// After each own move from the book: notes the last choice.
void RecordBookMove();
// For a new game.
void ForgetBookMoves();

// After each other own move, once it is counted in moves_out_of_book. The value is from the engine's view.
void LearnFromSearch(int value, int depth);
// For a game that ends before the searches have been learned from.
void LearnAtGameEnd();
// From white's view: kWinLearnValue, its negation, or 0 for a draw.
void LearnFromResult(int value);

// What a search value teaches, in centipawns. The stronger side learns much from a bad opening and little from a good
// one; the weaker side the reverse.
int ComputeLearnValue(int value, int depth, std::int64_t rating_difference);

void ClearLearnValues();

}  // namespace pellik
