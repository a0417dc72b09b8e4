/*
 * Replays the bookkeeping of a game that leaves the book and checks what is written into the learn
 * values of its own moves. PlayOpening clears the earlier record and enters three moves through
 * last_book_choice and RecordBookMove, Search then reports one value per move out of the book, and
 * the game end or Win closes the game. Learned reads the three entries back from the main book.
 * The order counts, since PlayOpening resets the options and the move counter.
 */
#include "book/learning.h"

#include "tests/book/book_fixture.h"

namespace pellik {
namespace {

using testing::ElementsAre;
using testing::FloatEq;

class Learning : public BookFixture {
 protected:
  // White's moves of the single line in the book, each given with the moves that lead to it
  // because KeyOf needs the position.
  static constexpr const char* kOwnMoves[] = {"e4", "e4 e5 Nf3", "e4 e5 Nf3 Nc6 Bb5"};

  Learning() { Build(Games(1, "e4 e5 Nf3 Nc6 Bb5")); }

  // A new game in which the three own moves were each one of so many.
  static void PlayOpening(std::array<int, 3> choices = {2, 1, 3}, Side side = kWhite) {
    ForgetBookMoves();
    learn_options = {};
    shared.engine_side = side;
    shared.moves_out_of_book = 0;
    for (std::size_t move = 0; move < choices.size(); ++move) {
      last_book_choice = {KeyOf(kOwnMoves[move]), choices[move]};
      RecordBookMove();
    }
  }

  static std::string Search(const std::vector<int>& values, int depth = 10) {
    return OutputOf([&] {
      for (const int value : values) {
        // The counter rises before each report, as LearnFromSearch is told only the value and the
        // depth.
        ++shared.moves_out_of_book;
        LearnFromSearch(value, depth);
      }
    });
  }

  static std::string Win() {
    return OutputOf([] { LearnFromResult(kWinLearnValue); });
  }

  static std::vector<float> Learned() {
    return {Entry(kOwnMoves[0])->learn, Entry(kOwnMoves[1])->learn, Entry(kOwnMoves[2])->learn};
  }
};

TEST(LearnValue, GrowsWithTheDepthAndWithTheSurprise) {
  // At equal size a bad value teaches four times as much as a good one, -100 against 25. A
  // difference of -199 changes nothing and -1000 gives 250. Cut to 32 bits, 1LL << 32 would become
  // 0 and wrongly give 25.
  const std::tuple<int, int, std::int64_t, int> cases[] = {
      {100, 10, 0, 25},    {100, 10, -199, 25},     {100, 10, -1000, 250}, {100, 10, 1LL << 32, 0},
      {-100, 10, 0, -100}, {-900, 25, 1200, -3990}, {100, -1, 0, 0}};
  for (const auto& [value, depth, difference, learned] : cases) {
    EXPECT_EQ(ComputeLearnValue(value, depth, difference), learned) << value << " " << depth << " " << difference;
  }
}

TEST_F(Learning, TheEndOfTheTrendIsLearnedFromWhitesView) {
  // Which search counts depends on the trend: the first row learns from the 60 at its end, 60 * 10
  // / 40 = 15 or 0.15, and the third from the 8, giving 0.02. For Black the sign is turned.
  const std::tuple<std::vector<int>, Side, float> cases[] = {{{8, 40, 24, 60}, kWhite, 0.15F},
                                                             {{60, 40, 24, 8}, kWhite, 0.02F},
                                                             {{20, 60, 8, 32}, kWhite, 0.02F},
                                                             {{40, 8, 60, 32}, kWhite, 0.15F},
                                                             {{-50, -50}, kBlack, 0.5F}};
  for (const auto& [values, side, learned] : cases) {
    ClearLearnValues();
    PlayOpening({2, 1, 3}, side);
    Search(values);
    OutputOf(LearnAtGameEnd);
    // The last move takes the whole value. The second had no alternative and shares the half of
    // the first.
    EXPECT_THAT(Learned(), ElementsAre(FloatEq(learned / 2), FloatEq(learned / 2), FloatEq(learned))) << values[0];
  }
}

TEST_F(Learning, TheEleventhSearchLearnsOnceAndTheResultIsBlendedIn) {
  PlayOpening();
  EXPECT_EQ(Search(std::vector(10, -100), 5), "");
  // These are the eleventh and twelfth searches, but the message appears once, and the end of the
  // game adds nothing.
  EXPECT_EQ(Search({500, 500}, 10), "LearnBook() executed\n");
  EXPECT_EQ(OutputOf(LearnAtGameEnd), "");
  EXPECT_THAT(Learned(), ElementsAre(-0.5F, -0.5F, -1.0F));
  EXPECT_EQ(Win(), "LearnBook() executed\n");
  EXPECT_EQ(Win(), "");
  // The numbers are the mean of old and new: with 3 for a win, -1 becomes (-1 + 3) / 2 = 1, and
  // with half of that, -0.5 becomes (-0.5 + 1.5) / 2 = 0.5.
  EXPECT_THAT(Learned(), ElementsAre(0.5F, 0.5F, 1.0F));
}

TEST_F(Learning, NothingIsLearnedWithoutAChoiceOrFromOneSearchOrWhenSwitchedOff) {
  PlayOpening({1, 1, 1});
  Search({0, 0});
  Win();
  PlayOpening();
  Search({0});
  // One search is enough for the message but not for a change of the values.
  EXPECT_EQ(Win(), "LearnBook() executed\n");
  PlayOpening();
  // Set after PlayOpening, which would clear it. This value switches book learning off.
  learn_options.learning = kBookLearning;
  Search({0, 0});
  Win();
  EXPECT_THAT(Learned(), ElementsAre(0, 0, 0));
}

TEST_F(Learning, ABookRebuiltDuringTheGameLearnsUpToTheFirstMoveThatItLacks) {
  PlayOpening();
  Search({0, 0});
  // The new book has e4 and, by transposition, Bb5, but not Nf3 after e4 e5. Learning stops at
  // that gap, so e4 counts as the last move with the whole value, (0 + 3) / 2 = 1.5, and Bb5 stays
  // at 0.
  Build(Games(1, "d4 d5 c4 e6 Nc3") + Games(1, "e4 c5") + Games(1, "Nf3 Nc6 e4 e5 Bb5"));
  Win();
  EXPECT_EQ(Entry(kOwnMoves[0])->learn, 1.5F);
  EXPECT_EQ(Entry(kOwnMoves[2])->learn, 0);

  PlayOpening();
  Search({0, 0});
  CloseBooks();
  EXPECT_EQ(Win(), "");
}

}  // namespace
}  // namespace pellik
