/*
 * Sets up a position and a small book, calls ChooseBookMove and checks the line it picks, what it
 * prints and the shared state it leaves. PlayLine sets the root and its repetition history, and
 * Choose copies that root into the search tree before each call and returns the variation as text.
 * Candidates and CountChoices are built on Choose, the first reading the printed list and the
 * second repeating the draw. Options, hooks and flags are globals, so the fixture resets them when
 * a case ends.
 */
#include "book/choice.h"

#include <map>

#include "engine/search/hooks.h"
#include "engine/state/options.h"
#include "tests/book/book_fixture.h"

namespace pellik {
namespace {

using testing::AnyOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

class Choice : public BookFixture {
 protected:
  // The shallow depth keeps the searches among book moves short, and the empty line sets up the
  // initial position.
  Choice() {
    search_options = {.search_depth = 3};
    PlayLine("");
  }

  ~Choice() override {
    search_options = {};
    search_hooks = {};
    shared.puzzling = shared.pondering = false;
  }

  // Starts afresh each time, so changes made to root by hand are lost. Each position is recorded
  // for its side to move before the move is played, which leaves the final position, the root
  // itself, out of the history.
  void PlayLine(std::string_view line) {
    root = InitialPosition();
    RootTree().ClearRepetitions();
    for (const std::string& text : SplitTokens(line, " ")) {
      RootTree().repetitions[root.wtm].Push(root.position.hash_key);
      root = After(root, ParseMoveSilently(root, text));
    }
  }

  // The book's variation, or nothing.
  std::string Choose(bool root_list_ready = false) {
    // The tree gets its own copy of the root, with the state at both ply 0 and the root ply. The
    // comparison after the call makes sure that the choice has undone whatever it tried.
    SearchTree& tree = RootTree();
    tree.position = root.position;
    tree.ply_state[0] = tree.ply_state[kRootPly] = root.state;
    bool is_chosen = false;
    output = OutputOf([&] { is_chosen = ChooseBookMove(tree, root.wtm, root_list_ready); });
    EXPECT_EQ(tree.At(kRootPly, root.wtm), root);
    if (!is_chosen) return "";

    EXPECT_EQ(last_book_choice.book_move_key, BookKey(root, tree.best_line[kRootPly].FirstMove()));
    // Notation depends on the position, so the line is played out move by move while it is
    // written.
    std::string line;
    FullPosition full = root;
    for (const Move move : tree.best_line[kRootPly].Moves()) {
      line += (line.empty() ? "" : " ") + FormatSan(full, move);
      full = After(full, move);
    }
    return line;
  }

  std::string ChooseFirstMove() {
    const std::string line = Choose();
    // With a single move find gives npos and substr keeps the whole text. An empty line stays
    // empty.
    return line.substr(0, line.find(' '));
  }

  // In alphabetical order.
  std::string Candidates() {
    Choose();
    // The names stand between braces in the printed line, so splitting at the braces puts them
    // second. Sorting removes the influence of the order in which they were printed.
    const std::size_t start = output.find("book moves {");
    if (start == std::string::npos) return "";
    Words names = SplitTokens(SplitTokens(output.substr(start), "{}")[1], ", ");
    std::ranges::sort(names);
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
  }

  std::map<std::string, int> CountChoices(int draws) {
    std::map<std::string, int> counts;
    for (int draw = 0; draw < draws; ++draw) ++counts[Choose()];
    return counts;
  }

  void BuildRepertoire(const std::string& pgn) {
    Build(pgn, {"books", "", 9});
    OutputOf(OpenBooks);
  }

  FullPosition root{};
  std::string output;
};

TEST_F(Choice, ScreeningAndMarksDecideTheCandidates) {
  // A move needs a tenth of the games of the most played one: against 100, ten are enough and nine
  // are not. Marks outweigh numbers, as e4? falls despite its 100 games and d4! stays despite a
  // loss. A line that only lost leaves no candidate.
  const std::pair<std::string, const char*> cases[] = {
      {Games(100, "e4") + Games(10, "d4") + Games(9, "c4"), "d4 e4"},
      {Games(100, "e4?") + Games(1, "d4") + Games(1, "c4??"), "d4"},
      {Games(1, "e4", "1-0") + Games(1, "d4", "0-1") + Games(1, "c4", "1/2-1/2"), "e4"},
      {Games(100, "e4") + Games(1, "d4!", "0-1") + Games(1, "c4!?"), "d4"},
      {Games(1, "e4!") + Games(1, "d4!!"), "d4"},
      {Games(1, "e4", "0-1"), ""},
  };
  for (const auto& [pgn, candidates] : cases) {
    Build(pgn);
    EXPECT_EQ(Candidates(), candidates);
  }
}

TEST_F(Choice, WhatHasBeenLearnedCondemnsOrPraisesAMove) {
  Build(Games(1, "e4 e5") + Games(1, "e4 c5"));
  PlayLine("e4");
  // Learned values are from White's view and Black is to move here, so a high value condemns e5
  // and a negative one makes it the sole candidate. The last value is close to the limit of a
  // float and must not upset the sums.
  const std::pair<float, const char*> cases[] = {{0.79F, "c5 e5"}, {0.85F, "c5"}, {-1, "e5"}, {-3e38F, "e5"}};
  for (const auto& [learn, candidates] : cases) {
    SetLearnValue("e4 e5", learn);
    EXPECT_EQ(Candidates(), candidates) << learn;
  }
}

TEST_F(Choice, ShowsItsWorkAndExpectsTheMostPlayedReply) {
  Build(Games(2, "e4 e5") + Games(4, "e4 c5") + Games(3, "d4") + Games(1, "c4?"));
  SetLearnValue("e4", 0.5F);
  // A width of 1 leaves only e4 to be considered, although d4 passes the screening too. The
  // expected reply is c5 with 4 games against 2 for e5.
  book_options = {.book_width = 1, .book_weight_eval = 0, .show_book = true};
  EXPECT_EQ(Choose(), "e4 c5");
  // In the pattern a dot matches any character, such as the braces round the lists of moves.
  EXPECT_THAT(output, ContainsRegex("^  after screening, the following moves can be played\n"
                                    "  move     played    %  score    learn    sortv   P%  P\n"
                                    "    e4          6   60.......     0.50    1858.1   0  Y\n"
                                    "    d4          3   30.......     0.00     429.6   0  Y\n"
                                    "    c4.         1   10.......     0.00     143.9   0  N\n"
                                    "               book moves .e4, d4.\n"
                                    "               moves considered .e4.\n"
                                    "  move     played    %  score     sortv  P%  P\n"
                                    "    e4          6   60.......    1858.0   0  Y\n"
                                    "               book   0.0s     60%    e4 c5\n$"));
  EXPECT_EQ(shared.kibitz_text, "book moves (e4 60%, d4 30%)\n");
  EXPECT_EQ(last_book_choice.book_move_choices, 3);

  search_options.tournament_mode = true;
  book_options.book_trigger = 6;
  EXPECT_EQ(Choose(), "e4");
}

TEST_F(Choice, TheChancesGoByTheSquareOfTheMeritHoweverLarge) {
  Build(Games(2, "e4") + Games(1, "d4"));
  book_options.book_weight_eval = 0;
  for (const float weight : {1.0F, 1000.0F, 1e12F}) {
    book_options.book_weight_freq = weight;
    // Two games against one give chances of 4 to 1, hence 800 in 1000. Without the square it would
    // be about 667, outside the tolerance. The largest weight squares to 1e24, far beyond a 64-bit
    // integer.
    EXPECT_NEAR(CountChoices(1000)["e4"], 800, 80) << weight;
  }
}

TEST_F(Choice, TheRepertoireSetsTheChancesButNeedsAMainBook) {
  Build(Games(100, "e4") + Games(1, "d4?"));
  BuildRepertoire(Games(1, "d4 {play 30}") + Games(1, "c4 {play 20}"));
  std::map<std::string, int> counts = CountChoices(1000);
  // The weights 30 and 20 count as they are, 30 / 50 of 1000 draws, not squared. The repertoire
  // overrules the main book, where d4 is marked bad, c4 is absent and e4 has 100 games.
  EXPECT_NEAR(counts["d4"], 600, 90);
  EXPECT_EQ(counts["d4"] + counts["c4"], 1000);
  books.book_file = nullptr;
  EXPECT_EQ(Choose(), "");
}

TEST_F(Choice, DeclinesLongAfterTheBookNearADrawAndWithNoWidth) {
  Build(Games(1, "Nf3 Nf6 Ng1 d5"));
  shared.moves_out_of_book = 6;
  EXPECT_EQ(Choose(), "Nf3 Nf6");
  shared.moves_out_of_book = 7;
  EXPECT_EQ(Choose(), "");
  shared.moves_out_of_book = 0;

  // One more quiet move would bring the counter to 100.
  root.state.fifty_moves = 99;
  EXPECT_EQ(Choose(), "");
  // Black could now play Ng8 and bring back the initial position, which PlayLine has recorded.
  // Once the history is cleared, the same position gives d5.
  PlayLine("Nf3 Nf6 Ng1");
  EXPECT_EQ(Choose(), "");
  RootTree().ClearRepetitions();
  EXPECT_EQ(Choose(), "d5");

  book_options.book_width = -1;
  EXPECT_EQ(Choose(), "");
}

TEST_F(Choice, KeepsToTheRootListWhichItBuildsEvenWithoutABook) {
  shared.root_moves.clear();
  EXPECT_EQ(Choose(), "");
  EXPECT_EQ(RootMoveCount(), 20);
  Build(Games(100, "e4") + Games(1, "d4"));
  // d4 has one game against 100 and would not survive screening beside e4. It is chosen because
  // the root list excludes e4 beforehand.
  shared.root_moves = {{ParseMoveSilently(root, "d4")}, {ParseMoveSilently(root, "a3")}};
  EXPECT_EQ(Choose(true), "d4");
}

TEST_F(Choice, WithoutChanceTheSearchDecidesUnlessAMoveIsPraised) {
  const std::string blunder = Games(50, "e4 e5 Ba6");
  book_options.book_random = 0;
  PlayLine("e4 e5");
  // Ba6 simply loses the bishop to bxa6, so the search prefers Nf3 despite 1 game against 50.
  Build(blunder + Games(1, "e4 e5 Nf3"));
  EXPECT_EQ(ChooseFirstMove(), "Nf3");

  Build(blunder);
  EXPECT_EQ(Choose(), "");
  // When the search rejects the only book move, the root list must again hold all 29 legal moves
  // for the normal search.
  EXPECT_EQ(RootMoveCount(), 29);

  Build(Games(1, "e4 e5 Ba6!") + Games(50, "e4 e5 Nf3"));
  EXPECT_EQ(Choose(), "Ba6");
  EXPECT_THAT(output, Not(HasSubstr("depth")));
}

TEST_F(Choice, InputThatStopsTheSearchAmongBookMovesEndsTheWholeThink) {
  Build(Games(1, "e4 e5 Ba6"));
  PlayLine("e4 e5");
  book_options.book_random = 0;
  search_options = {.analyze_mode = true};
  shared.pondering = true;
  // The interruption comes only after some iterations, when the search is under way. The books are
  // closed inside it, so the choice must finish without reading them, and it returns Ba6 instead
  // of declining.
  search_hooks.is_input_pending = [] { return shared.iteration_depth > 4; };
  search_hooks.service_input = [](int) {
    CloseBooks();
    shared.abort_search = true;
  };
  EXPECT_EQ(ChooseFirstMove(), "Ba6");
}

TEST_F(Choice, ATournamentGameSearchesThinLinesAndPuzzlesOverMovesOutsideTheBook) {
  Build(Games(19, "e4 e5 Ba6") + Games(30, "e4 e5 Nf3"));
  search_options.tournament_mode = true;
  PlayLine("e4 e5");
  EXPECT_EQ(ChooseFirstMove(), "Nf3");
  EXPECT_THAT(output, HasSubstr("depth"));

  shared.puzzling = true;
  // The puzzling flag turns the choice round: the book moves are excluded, and one of the
  // remaining moves must be found.
  EXPECT_THAT(ChooseFirstMove(), Not(AnyOf("Nf3", "Ba6", "")));
  EXPECT_THAT(output, HasSubstr("moves considered {only non-book moves}\n"));

  // The flag is still set here, but g6 is the only legal answer to the check. With nothing left
  // outside the book, the book move is played.
  Build(Games(1, "e4 f6 Qh5+ g6"));
  PlayLine("e4 f6 Qh5+");
  EXPECT_EQ(Choose(), "g6");
}

}  // namespace
}  // namespace pellik
