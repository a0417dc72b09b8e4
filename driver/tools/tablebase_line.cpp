/*
 * Builds a line of play by looking one move ahead at each position: every legal move is made, the
 * table is asked about the result, and the best move is added until the line ends. Values are
 * always seen from the side about to move. The finished text is then broken into lines and
 * printed.
 */
#include "driver/tools/tablebase_line.h"

#include "driver/game/game.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/moves/notation.h"
#include "engine/search/endgame_probe.h"
#include "engine/search/transposition.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// The table answers for the side to move after the move, which is the opponent, hence the minus
// sign. Two bare kings are scored as a draw without asking it.
std::optional<int> ValueOfMove(const FullPosition& full, Move move) {
  const FullPosition after = After(full, move);
  if (after.position.Occupied() == after.position.Both(kKing)) return shared.side_draw_score[full.wtm];
  const std::optional<int> reply = ProbeEndgameTable(after.position, after.state, after.wtm);
  return reply ? std::optional(-*reply) : std::nullopt;
}

struct BestMove {
  Move move = kNoMove;
  bool stands_out = false;  // there are other moves, and none is as good
};

BestMove FindBestMove(const FullPosition& full) {
  const MoveList moves = GenLegalMoves(full);
  BestMove best;
  std::optional<int> best_value;
  for (const Move move : moves) {
    const std::optional<int> value = ValueOfMove(full, move);
    // An empty optional is less than any value, so the first known value is taken and an unknown
    // one never is. Values 5, 5, 7 set stands_out, clear it, and set it again for the 7.
    if (value > best_value) {
      best = {move, moves.count > 1};
      best_value = value;
    } else if (value && value == best_value) {
      // The test of `value` above matters: two empty optionals are equal too.
      best.stands_out = false;
    }
  }
  return best;
}

void PrintInLines(std::string_view text) {
  constexpr std::size_t kLongestUncut = 72;
  constexpr std::size_t kEarliestCut = 64;
  while (text.size() > kLongestUncut) {
    // The cut falls at the first blank from index 64 on, so a long word there can push a line past
    // 72. The blank itself is dropped.
    const std::size_t blank = text.find(' ', kEarliestCut);
    if (blank == std::string_view::npos) break;
    Print("%.*s\n", static_cast<int>(blank), text.data());
    text.remove_prefix(blank + 1);
  }
  Print("%.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace

void PrintTablebaseLine() {
  constexpr std::size_t kLongestLine = 1023;
  const FullPosition start = GamePosition();
  if (start.state.MayAnyoneCastle() || !ProbeEndgameTable(start.position, start.state, start.wtm)) return;

  VariationText line(start);
  std::vector<Key> passed;
  // The test comes before the next round, so the best move from a repeated position is still added
  // once. Without this stop a drawn ending could go round until the limit of 1023 moves.
  for (bool has_repeated = false; !has_repeated && passed.size() < kLongestLine;) {
    const BestMove best = FindBestMove(line.reached());
    // No move is found at mate or stalemate, or when the table knows none of the positions that
    // follow.
    if (!best.move) break;
    const Key key = TableKey(line.reached().position, line.reached().wtm);
    has_repeated = std::ranges::count(passed, key) > 0;
    passed.push_back(key);
    line.Add(best.move);
    if (best.stands_out && !IsCheckmate(line.reached())) line.Mark("!");
  }
  // A first move number stands at the margin.
  if (!passed.empty()) PrintInLines(std::string_view(line.text()).substr(IsDisplayed(kMoveNumberClass) ? 1 : 0));
}

}  // namespace pellik
