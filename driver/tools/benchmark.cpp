/*
 * Measures the engine in three ways: by searching fixed positions, by counting legal move paths
 * and by timing move generation. The last two share ListMoves and work in place on the root tree,
 * taking back each move they make. The side is a template parameter there, so the exported
 * functions pick the first instance at run time and the recursion alternates from it.
 */
#include "driver/tools/benchmark.h"

#include <cinttypes>
#include <utility>

#include "book/book_files.h"
#include "driver/console/command.h"
#include "driver/game/game.h"
#include "driver/game/setup.h"
#include "driver/play/thinking.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/state/options.h"
#include "engine/state/output.h"
#include "platform/clock.h"

namespace pellik {
namespace {

struct BenchPosition {
  const char* fen;
  int depth;
};

constexpr BenchPosition kBenchPositions[] = {
    {"3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w", 13},
    {"rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w KQkq", 13},
    {"4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w", 16},
    {"r3r1k1/ppqb1ppp/8/4p1NQ/8/2P5/PP3PPP/R3R1K1 b", 13},
    {"2r2rk1/1bqnbpp1/1p1ppn1p/pP6/N1P1P3/P2B1N1P/1B2QPP1/R2R2K1 b", 14},
    {"r1bqk2r/pp2bppp/2p5/3pP3/P2Q1P2/2N1B3/1PP3PP/R4RK1 b kq", 13},
};

void SearchBenchPositions() {
  PrintAndLog(kAlways, "Running benchmark. . .\n");
  std::uint64_t nodes = 0;
  TimeReading time = 0;
  for (const auto& [fen, depth] : kBenchPositions) {
    Print(".");
    LoadFen(SplitTokens(fen, kBlanks));
    search_options.search_depth = depth;
    ThinkAfresh();
    nodes += RootTree().node_count;
    time += shared.clock_end - shared.clock_start;
  }
  Print("\n");
  // At least one clock unit is assumed, so that a very quick run does not divide by zero.
  const double seconds = static_cast<double>(std::max<TimeReading>(time, 1)) / kSecond;
  PrintAndLog(kAlways, "Total nodes: %" PRIu64 "\n", nodes);
  PrintAndLog(kAlways, "Raw nodes per second: %f\n", static_cast<double>(nodes) / seconds);
  PrintAndLog(kAlways, "Total elapsed time: %f\n", seconds);
}

template <Side us>
std::span<const Move> ListMoves(SearchTree& tree, int ply) {
  // Captures come first, and the quiet moves are appended where they end. The new end is also the
  // start of the next ply's list, so deeper lists do not overwrite this one.
  Move* const captures_end = GenCaptureMoves<us>(tree.position, tree.ply_state[ply], tree.list_start[ply]);
  tree.list_start[ply + 1] = GenQuietMoves<us>(tree.position, tree.ply_state[ply], captures_end);
  return tree.MoveList(ply);
}

// The generator may leave the king in check, so legality is tested once the move is on the board.
// From the normal start depth 1 gives 20 and depth 2 gives 400, as each of the 20 moves has 20
// replies. The depth must be at least 1, or the recursion misses its end.
template <Side us>
std::uint64_t CountPaths(SearchTree& tree, int ply, int depth) {
  std::uint64_t paths = 0;
  for (const Move move : ListMoves<us>(tree, ply)) {
    PlayMove<us>(tree, ply, move);
    if (!IsInCheck(tree.position, us)) paths += depth == 1 ? 1 : CountPaths<Opponent(us)>(tree, ply + 1, depth - 1);
    TakeBackMove<us>(tree, ply, move);
  }
  return paths;
}

template <Side us>
void TimeGeneration(const char* deeds, bool makes_moves) {
  constexpr int kRounds = 4'000'000;
  SearchTree& tree = RootTree();
  const double start = ReadProcessSeconds();
  std::int64_t count = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::span<const Move> moves = ListMoves<us>(tree, kRootPly);
    // Moves that would leave the king in check are counted too, as legality is not tested here.
    count += std::ssize(moves);
    if (!makes_moves) continue;
    for (const Move move : moves) {
      PlayMove<us>(tree, kRootPly, move);
      TakeBackMove<us>(tree, kRootPly, move);
    }
  }
  const double seconds = std::max(ReadProcessSeconds() - start, 0.001);
  Print("%s %" PRId64 " moves, time=%.2f seconds\n", deeds, count, seconds);
  Print("%s %" PRId64 " moves per second\n", deeds, static_cast<std::int64_t>(static_cast<double>(count) / seconds));
}

}  // namespace

// The searches read global settings and replace the game, so the settings are saved, changed for
// the run and put back, and a new game is started at the end. The books are closed because a book
// move would come without a search to measure.
void RunBenchmark() {
  const int search_depth = search_options.search_depth;
  const int fixed_search_time = std::exchange(shared.fixed_search_time, 15 * kMinute);
  const unsigned display_mask = std::exchange(shared.display_mask, kTimeClass);
  const Books open_books = books;
  CloseBooks();

  SearchBenchPositions();

  books = open_books;
  shared.display_mask = display_mask;
  shared.fixed_search_time = fixed_search_time;
  search_options.search_depth = search_depth;
  StartNewGame();
}

std::uint64_t CountLegalMoves(int depth, Side wtm) {
  return wtm == kWhite ? CountPaths<kWhite>(RootTree(), kRootPly, depth)
                       : CountPaths<kBlack>(RootTree(), kRootPly, depth);
}

void TimeMoveGeneration() {
  const auto time = shared.side_to_move == kWhite ? TimeGeneration<kWhite> : TimeGeneration<kBlack>;
  time("generated", false);
  time("generated/made/unmade", true);
}

}  // namespace pellik
