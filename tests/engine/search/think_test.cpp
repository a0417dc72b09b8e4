/*
 * Runs whole searches on small positions and checks the move, the value, the node count or the
 * printed text. Most tests go through one helper, which sets up the root tree, thinks to a given
 * depth and leaves value and output for the test to read. Hooks stand in for the book and for
 * console input, and let a test look into a running search. Options and hash contents carry over
 * between thinks within a test, so the order of calls matters.
 */
#include "engine/search/think.h"

#include "engine/moves/generate.h"
#include "engine/search/hooks.h"
#include "engine/search/root_moves.h"
#include "engine/search/split.h"
#include "engine/search/threads.h"
#include "engine/search/transposition.h"
#include "engine/state/options.h"
#include "engine/state/output.h"
#include "tests/support/engine_fixture.h"

namespace pellik {
namespace {

using testing::HasSubstr;

class ThinkTest : public EngineFixture {
 protected:
  ThinkTest() {
    // An hour is far more than these searches need, so that depth, a mate, the node limit or a
    // hook ends them and results do not depend on the speed of the machine.
    shared.fixed_search_time = 60 * kMinute;
    shared.thinking = true;
    shared.noise = 0;
  }
  // Helpers work on the shared state, so they must be gone before another test changes it.
  ~ThinkTest() override { EndHelperThreads(); }

  // Answers the move in SAN.
  std::string Think(const FullPosition& full, int depth) {
    PutOnRootTree(full);
    search_options.search_depth = depth;
    output = OutputOf([&] { value = ThinkIteratively(full.wtm); });
    // The search makes and unmakes its moves on this tree; a difference here means that one was
    // not taken back.
    EXPECT_EQ(RootTree().position, full.position);
    const Move move = RootTree().best_line[0].FirstMove();
    EXPECT_TRUE(!move || IsLegalMove(full, move));
    return FormatSan(full, move);
  }

  int value = 0;
  std::string output;
};

TEST_F(ThinkTest, SearchesTheKnownTreesToTheNode) {
  // As in a game, where the book lists the root moves before it finds that it has none of them.
  search_hooks.choose_book_move = [](SearchTree&, Side wtm, bool) { return BuildRootMoveList(wtm), false; };
  const std::tuple<const char*, int, std::uint64_t> searches[] = {
      {"r1bq1rk1/pppp1pp1/2n4p/2b1p1N1/2B1P2P/3P4/PPP2PP1/RNBQK2R b KQ -", -348, 223682},
      {"8/k2N4/2K5/8/8/2P5/8/8 w - -", 748, 5539},
      {"8/7p/8/p5pk/P3p3/4r1P1/7P/3R2K1 w - -", -27, 13657},
      {"8/8/8/6N1/8/6KN/8/1k6 w - -", 207, 11891},
      {"rnbqk2r/pppp1pp1/3b1n1p/4p3/3P4/1P6/P1P1PPPP/RN1QKBNR w KQkq -", -467, 53155},
      {"r2qk3/1p2np2/p1pp1b1R/2n1p3/2Q1P1b1/1PN3P1/P1PPNPP1/R1B1KB2 b Qq -", -491, 50288},
      {"8/8/N7/6k1/4K3/3N4/8/8 b - -", -212, 4351},
      {"r1bqkbnr/p1pp1ppp/2n1p3/1p6/8/3P1NP1/PPP1PP1P/RNBQKB1R w KQkq -", 29, 37791},
      {"r1bqkb1r/ppp2ppp/2np1n2/1B2p3/4P2P/2N3P1/PPPP1P2/R1BQK1NR b KQkq -", 55, 59601},
  };
  for (const auto& [fen, known_value, nodes] : searches) {
    // Entries left by the search before would cut branches off and change the node count.
    ResetHashTables();
    Think(Fen(fen), 7);
    EXPECT_EQ(std::pair(value, RootTree().node_count), std::pair(known_value, nodes)) << fen;
  }
}

TEST_F(ThinkTest, TellsMateFromStalemateAndStopsAtAMateOfItsOwn) {
  // Black is mated here and stalemated in the next position. Neither has a move to give, so only
  // the value tells them apart.
  EXPECT_EQ(Think(Fen("R3k3/8/4K3/8/8/8/8/8 b"), 5), "null");
  EXPECT_EQ(value, kMatedAtRoot);
  EXPECT_EQ(Think(Fen("4k3/4P3/4K3/8/8/8/8/8 b"), 5), "null");
  EXPECT_EQ(value, search_options.draw_score);
  EXPECT_EQ(Think(Fen("kbK5/pp6/1P6/8/8/8/8/R7 w"), 0), "Ra6");
  EXPECT_THAT(output, HasSubstr("Mat02   1. Ra6"));
  // The move that completes the fifty moves mates all the same.
  EXPECT_EQ(Think(Fen("6k1/8/6K1/8/8/8/8/R7 w - - 99 1"), 5), "Ra8#");
  EXPECT_EQ(value, kMateInOne);
}

TEST_F(ThinkTest, AlwaysYieldsALegalMove) {
  search_options.search_nodes = 1;
  EXPECT_NE(Think(Fen(kBusyFen), 0), "null");
  // Plants a remembered line whose move at ply 1 does not fit the position. The think must report
  // it, drop it and still find a move.
  think_memory.last_pv = {.path = {kNoMove, Move::Of(kA1, kA8, kQueen)}, .pathl = 1, .path_depth = 9};
  EXPECT_NE(Think(Fen(kBusyFen), 0), "null");
  EXPECT_THAT(output, HasSubstr("ERROR, not installing bogus move at ply=1\n"));
}

TEST_F(ThinkTest, ASearchMoveCountsOnceAndOnlyWhenItIsLegal) {
  const FullPosition full = Fen("4k3/8/8/3q4/4P3/8/8/4K3 w");
  search_options.search_move = MoveIn(full, "e5");
  EXPECT_EQ(Think(full, 4), "e5");
  // The search move was used up by the think before, so the search is free again and takes the
  // queen.
  EXPECT_EQ(Think(full, 4), "exd5");
  search_options.search_move = Move::Of(kA1, kA8, kQueen);
  EXPECT_EQ(Think(full, 4), "exd5");
}

TEST_F(ThinkTest, WithTheNullMoveOffNoneIsMade) {
  // Static, so that the hooks can reach it without a capture.
  static bool has_seen_null_move = false;
  search_hooks.is_input_pending = [] { return true; };
  search_hooks.service_input = [](int ply) {
    // An empty move at the ply before means that this node was reached by a null move.
    has_seen_null_move = has_seen_null_move || !RootTree().move_at_ply[ply - 1];
    shared.time_check_countdown = 0;  // to look at the next node too
  };
  // Depth 0 must come first: the flag is not cleared between rounds, so a null move seen earlier
  // would fail the check for none.
  for (const int depth : {0, 3 * kOnePly}) {
    search_options.null_depth_min = search_options.null_depth_max = depth;
    shared.nodes_between_time_checks = 1;
    ResetHashTables();
    Think(InitialPosition(), 6);
    EXPECT_EQ(has_seen_null_move, depth != 0);
  }
}

TEST_F(ThinkTest, AFiftyMoveCounterBeyondTheKnownPositionsIsHarmless) {
  FullPosition full = Fen("4k3/8/8/8/8/8/P7/3QK3 w");
  full.state.fifty_moves = 90;
  Think(full, 9);
  EXPECT_GT(value, 500);
  full.state.fifty_moves = 255;
  // The only pawn stands on the a-file, so a move that starts with "a" is a pawn move, which
  // resets the counter.
  EXPECT_THAT(Think(full, 9), testing::StartsWith("a"));
}

TEST_F(ThinkTest, ThreadsShareTheTreeAndKeepTheirBlocks) {
  search_options.ponder = false;  // so the helpers end after every think
  std::optional<decltype(shared.tree_blocks)> blocks;
  // The count falls and rises again, so that helpers are both dropped and added while the blocks
  // must stay the same. In the first round there is nothing to compare with, and the blocks are
  // compared with themselves.
  for (const int threads : {8, 2, 4, 8}) {
    shared.max_threads = threads;
    ResetHashTables();
    Think(Fen("r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq"), 7);
    EXPECT_GT(shared.split_count, 0);
    // Numbering starts at 0 with the main thread, so with 8 threads the last helper is 7.
    EXPECT_THAT(output, HasSubstr(Format("starting thread %d\n", threads - 1)));
    EXPECT_EQ(std::pair(shared.idle_threads.load(), shared.blocks_used), std::pair(0, 0));
    EXPECT_EQ(shared.tree_blocks, blocks.value_or(shared.tree_blocks));
    blocks = shared.tree_blocks;
    EXPECT_EQ(Think(Fen("kbK5/pp6/1P6/8/8/8/8/R7 w"), 0), "Ra6");
  }
}

TEST_F(ThinkTest, ASplitPointNamesTheMoveThatCutOff) {
  shared.max_threads = 4;
  shared.iteration_depth = 4;
  shared.time_check_countdown = 1'000'000;
  const FullPosition full = Fen("6k1/5ppp/8/8/8/8/1P3PPP/R5K1 w");
  SearchTree& tree = PutOnRootTree(full);
  constexpr int kPly = kRootPly + 1;
  tree.ply_state[kPly] = full.state;
  StartPicking(tree, kPly);
  OutputOf(StartHelperThreads);
  // The window asks for 2001 or more, which the extra rook does not bring but the mate on a8 does.
  ASSERT_TRUE(SplitNode(tree, {2000, 2001, 4 * kOnePly, kPly, false}, kWhite));
  // The helpers must be at rest before the split point is read.
  ParkHelpers();
  EXPECT_EQ(FormatSan(full, tree.split.best_move), "Ra8#");
}

TEST_F(ThinkTest, InputIsHeardWhileTheMainThreadWaits) {
  shared.max_threads = 8;
  static bool was_waiting = false;
  search_hooks.is_input_pending = [] { return true; };
  search_hooks.service_input = [](int) {
    // The main thread waits when every block of its own, the root tree included, has been split.
    int busy = 0;
    for (const SearchTree* block : SplitBlocksOf(0, 1)) busy += block->in_use && block->helper_count == 0 ? 1 : 0;
    if (busy == 0 && RootTree().helper_count > 0) was_waiting = true;
    // No depth was set, so the hook ends the search once it has seen the wait.
    if (was_waiting) StopOnTime();
  };
  Think(Fen(kBusyFen), 0);
  EXPECT_TRUE(was_waiting);
}

}  // namespace
}  // namespace pellik
