/*
 * Checks what the transposition table keeps, replaces and gives back, also when several threads
 * write to it at once. The tests store a result under a key and probe it with a node of a chosen
 * depth and ply; a missing bound or move shows that it was lost or withheld. The last test follows
 * a table move into the move picker.
 */
#include "engine/search/transposition.h"

#include <thread>

#include "engine/eval/pawn_hash.h"
#include "engine/eval/pawns.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/search/picker.h"
#include "tests/support/engine_fixture.h"

namespace pellik {
namespace {

using TranspositionTest = EngineFixture;

constexpr Key kKey = 0x0123456789AB0001;
constexpr Move kMove = Move::Of(kE2, kE4, kPawn);
constexpr int kNullReduction = 12;

Node At(int depth, int ply = 5) { return {-50, 50, depth, ply, false}; }
HashProbe Probe(Key key, const Node& node) { return ProbeTransposition(key, node, kNullReduction); }

TEST_F(TranspositionTest, TheDeepestResultOutlivesItsRivalsButNotItsThink) {
  // Changes only bits from 40 up. The low bits, equal in all these keys, make them compete for the
  // same place.
  const auto rival = [](int number) { return kKey + (Key{1} << 40) * number; };
  AdvanceHashAge();
  // The bound of 70 lies above the window of -50 to 50, so it is enough for a cutoff.
  StoreTransposition(kKey, At(20), kLowerBound, 70, kMove);
  for (int number = 1; number <= 3; ++number) StoreTransposition(rival(number), At(8), kExact, 0, kNoMove);
  EXPECT_EQ(Probe(kKey, At(20)).cutoff, kLowerBound);
  EXPECT_EQ(Probe(rival(2), At(8)).cutoff, kNoBound);

  AdvanceHashAge();
  StoreTransposition(rival(4), At(4), kExact, 0, kNoMove);
  StoreTransposition(rival(5), At(4), kExact, 0, kNoMove);
  // Three rivals could not displace the deep entry in its own think; after the age has advanced,
  // two shallower ones do.
  EXPECT_EQ(Probe(kKey, At(4)).move, kNoMove);
}

TEST_F(TranspositionTest, AMateKeepsItsDistanceFromItsPosition) {
  StoreTransposition(kKey, At(8, 5), kExact, -MatedAtPly(5 + 3), kMove);
  // Stored at ply 5, the mate falls at ply 8. Probed at ply 9, it must fall at ply 12, still three
  // plies away.
  EXPECT_EQ(Probe(kKey, At(8, 9)).value, -MatedAtPly(9 + 3));
}

TEST_F(TranspositionTest, NearTheFiftyMoveRuleOnlyTheMovesAreKept) {
  StoreTransposition(kKey, At(20), kExact, 0, kMove);
  RootTree().ply_state[0].fifty_moves = 81;
  EXPECT_THAT(OutputOf([] { PrepareHashForThink(RootTree()); }), testing::HasSubstr("(50 moves fix)"));
  EXPECT_EQ(Probe(kKey, At(4)).cutoff, kNoBound);
  EXPECT_EQ(Probe(kKey, At(4)).move, kMove);
}

TEST_F(TranspositionTest, EntriesTornByOtherThreadsMatchNothing) {
  hash_table.Resize(1);
  ResizePawnHash(1);
  const MoveList moves = GenLegalMoves(InitialPosition());
  const auto contend = [&](int number) {
    const Position position = After(InitialPosition(), moves.moves[moves.count - number]).position;
    const PawnHashEntry pawns = AnalysePawns(position);
    for (int round = 0; round < 50'000; ++round) {
      // Each thread stores its own number as the value, so a mixed entry that passed for a match
      // would show a foreign number.
      StoreTransposition(position.hash_key, At(8), kExact, number, kNoMove);
      const HashProbe probe = Probe(position.hash_key, At(8));
      ASSERT_TRUE(probe.cutoff == kNoBound || probe.value == number);
      PawnHashEntry fetched;
      FetchPawnEntry(position, fetched);
      ASSERT_EQ(std::tie(fetched.score, fetched.shelter), std::tie(pawns.score, pawns.shelter));
    }
  };
  // Declared last, so the threads are joined before the moves and the lambda they use are
  // destroyed.
  std::vector<std::jthread> threads;
  for (int number = 1; number <= 4; ++number) threads.emplace_back(contend, number);
}

TEST_F(TranspositionTest, ATableMoveThatLeavesTheKingInCheckIsNoEvasion) {
  SearchTree& tree = PutOnRootTree(Fen("4r2k/8/8/8/8/8/P7/4K3 w"));
  tree.table_move[kRootPly] = Move::Of(kA2, kA3, kPawn);
  StartPicking(tree, kRootPly);
  int count = 0;
  for (Move move; (move = PickNextEvasion<kWhite>(tree, kRootPly).move); ++count) EXPECT_EQ(move.piece(), kKing);
  // The rook holds the e-file, which leaves d1, d2, f1 and f2.
  EXPECT_EQ(count, 4);
}

}  // namespace
}  // namespace pellik
