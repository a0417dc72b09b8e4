/*
 * Runs the test suite, benchmark, symmetry test and move count on request. The first three end in
 * FinishTool, so that nothing they set up carries over into later play.
 */
#include "driver/commands/tool_commands.h"

#include <cinttypes>

#include "driver/game/game.h"
#include "driver/tools/benchmark.h"
#include "driver/tools/evaluation_reports.h"
#include "driver/tools/test_suite.h"
#include "engine/state/options.h"
#include "engine/state/output.h"
#include "platform/clock.h"

namespace pellik {
namespace {

// Puts the early exit count back to its default, so a count given to one "test" does not apply to
// the next.
void FinishTool() {
  ForgetExpectations();
  test_solutions.early_exit_count = TestSolutions::kNoEarlyExit;
}

}  // namespace

void Test(const Command& command) {
  // The line is split anew without the slash as a delimiter, so that a path stays one word.
  const Command words = command.SplitAgain(kKeepSlashes);
  if (words.Lacks(1, "usage:  test <filename> [exitcnt]\n")) return;
  if (words.ArgumentCount() > 1) test_solutions.early_exit_count = words.Number(2);
  RunTestSuite(words.Word(1));
  FinishTool();
}

void Bench() {
  RunBenchmark();
  FinishTool();
}

void TestSymmetry(const Command& command) {
  const Command words = command.SplitAgain(kKeepSlashes);
  if (words.Lacks(1, "usage:  evtest <filename>\n")) return;
  TestEvaluationSymmetry(words.Word(1));
  FinishTool();
}

void Perft(const Command& command) {
  if (command.Lacks(1, "usage:  perftest <depth>\n")) return;
  const int depth = command.Number(1);
  if (depth < 1 || depth > kDeepestPerft) return PrintAndLog(kGeneral, "usage:  perft <maxply>\n");
  const double start = ReadProcessSeconds();
  // Counts from the position now on the board, and the time printed covers this call alone.
  const std::uint64_t perft_count = CountLegalMoves(depth, shared.side_to_move);
  Print("total moves=%" PRIu64 "  time=%.2f\n", perft_count, ReadProcessSeconds() - start);
}

}  // namespace pellik
