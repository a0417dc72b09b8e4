/*
 * Holds the static evaluation to known scores and to its limits under the fifty-move rule and
 * extreme term values. Every score is taken by putting a position on the root tree, evaluating it
 * there and turning the result to White's side. Pawn structures are cached between evaluations, so
 * a test that changes term values has to derive the tables again and forget the cached pawns
 * before it scores.
 */
#include "engine/eval/evaluate.h"

#include "engine/board/setup.h"
#include "engine/eval/pawn_hash.h"
#include "engine/eval/terms.h"
#include "tests/support/engine_fixture.h"

namespace pellik {
namespace {

class EvaluateTest : public EngineFixture {
 protected:
  // EvaluatePosition speaks for the side to move, and Signed turns that to White's view: 80 for
  // Black to move comes out as -80.
  static int ScoreForWhite(const FullPosition& full) {
    return Signed(full.wtm, EvaluatePosition(PutOnRootTree(full), kRootPly, full.wtm));
  }
};

// Exact scores from White's side, so any change to a term or its weight that touches one of these
// positions shows as a difference.
constexpr std::pair<const char*, int> kKnownScores[] = {
    {"r1bq1rk1/pppp1pp1/2n4p/2b1p1N1/2B1P2P/3P4/PPP2PP1/RNBQK2R b KQ -", 371},
    {"8/8/n7/8/8/4k3/K7/1R6 b - -", 77},
    {"4r2r/1p1n3p/p5kP/3n4/Pbppp3/B7/R4P2/6K1 w - -", -1761},
    {"1rb5/p2p1n2/3P4/2B2k1P/P1pP4/4KP2/8/6R1 b - -", -146},
    {"k7/5K2/8/1b6/BR6/2P4p/8/3r4 w - -", -54},
    {"8/1r3ppk/7p/p4P2/2R3P1/P1b2P2/5BKP/3r4 b - -", -519},
    {"8/3kp3/8/5pPp/P6P/1p3KN1/7P/6R1 w - -", 1117},
    {"8/8/7p/8/p4k2/P7/P6P/4K3 w - -", -11},
    {"rnb1k2r/p1pp1p2/1p1bpq1p/8/P3Pp2/2N5/1PPP1NPP/R1B1KB1R b KQkq -", -842},
    {"5n1r/rpk3N1/4p3/p5P1/n3P3/2P2RP1/5K2/1N6 b - -", -523},
    {"5K2/8/8/1k6/8/8/8/6Q1 b - -", 1165},
    {"5k2/Q7/8/8/8/8/8/K7 w - -", 1185},
    {"7B/8/2Np4/3P4/5N2/1P3Kp1/7k/8 w - -", 1579},
    {"8/8/1Pk5/8/8/4Kn2/P6P/8 w - -", 132},
    {"8/4nK2/5B2/3k4/8/8/8/8 w - -", 0},
    {"4NK2/8/8/8/8/8/4B3/4k3 b - -", 789},
    {"1r6/4k3/8/8/8/2K5/4B3/8 b - -", -80},
    {"8/7p/7P/P5B1/5p2/2ppkb2/8/2K5 b - -", -383},
    {"5k2/5p2/4P2P/1p4K1/8/8/7r/8 b - -", -1115},
    {"4R3/2r5/6b1/8/8/8/1k6/4K3 b - -", -560},
    {"8/4K3/8/6k1/6p1/8/8/8 w - -", -700},
    {"4k3/6RP/5P2/8/4K3/6p1/2n5/8 w - -", 605},
    {"8/8/8/8/p7/7b/2k2K2/1R6 w - -", -30},
    {"7r/pk6/4pp1b/6Pp/8/2R1Pn2/1PK5/2B5 b - -", -550},
};

TEST_F(EvaluateTest, GivesTheKnownScoresToEitherColour) {
  for (const auto& [fen, score] : kKnownScores) {
    EXPECT_EQ(ScoreForWhite(Fen(fen)), score) << fen;
    EXPECT_EQ(ScoreForWhite(Flip(Fen(fen))), -score) << fen;
  }
}

// At 80 the score is still whole, at 90 it is down to 11/20, so 1000 would become 550, and from
// 101 it is zero. The clock of 255 checks that the scaling stops there and does not run on into
// the opposite sign.
TEST_F(EvaluateTest, TheFiftyMoveRuleMeltsAnAdvantageButNeverTurnsIt) {
  FullPosition full = Fen("4k3/p7/8/8/8/8/P7/3QK3 w");
  const int score = ScoreForWhite(full);
  for (const auto& [fifty_moves, expected] : {std::pair{80, score}, {90, score * 11 / 20}, {101, 0}, {255, 0}}) {
    full.state.fifty_moves = fifty_moves;
    EXPECT_EQ(ScoreForWhite(full), expected) << fifty_moves;
  }
}

// The first evaluation fills the cache, which is then emptied. A lookup that took a blank entry
// for a match would return blank fields, and not all eight files as open.
TEST_F(EvaluateTest, AnEmptiedPawnEntryDoesNotPassForTheBoardWithoutPawns) {
  ScoreForWhite(Fen("4k3/8/8/8/8/8/PP6/4K3 w"));
  ForgetPawnStructures();
  const PawnHashEntry& pawns = LookUpPawns(PutOnRootTree(Fen("4k3/8/8/8/8/8/8/4KB2 w")));
  EXPECT_EQ(pawns.open_files, 0xFF);
  EXPECT_EQ(pawns.passed[kWhite], 0);
}

TEST_F(EvaluateTest, NoTermValueOverflowsOrMakesAMate) {
  for (const int value : {kMaxEvaluation, -kMaxEvaluation}) {
    // The tables derived from the terms and the cached pawn entries still rest on the old values
    // after this, so both are renewed before scoring.
    for (const EvalTerm& term : EvalTermTable()) std::ranges::fill(term.values, value);
    DeriveEvalTables();
    ForgetPawnStructures();
    EXPECT_FALSE(IsMateScore(ScoreForWhite(Fen("k7/pp6/8/2BBQQ2/2RRQQQ1/2BBQQ2/8/7K w"))));
    for (const auto& [fen, score] : kKnownScores) EXPECT_FALSE(IsMateScore(ScoreForWhite(Fen(fen)))) << fen;
  }
}

}  // namespace
}  // namespace pellik
