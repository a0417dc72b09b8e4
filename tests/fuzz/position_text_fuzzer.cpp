// FEN and move text: the first line is a position, each further line a move in it.

#include <cstdlib>
#include <sstream>

#include "engine/board/fen.h"
#include "engine/eval/evaluate.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/moves/notation.h"
#include "engine/search/think.h"

namespace pellik {
namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void Inspect(const FullPosition& full) {
  // The side that is not to move may not stand in check, or its king could be taken.
  Require(!IsInCheck(full.position, Opponent(full.wtm)));
  // Comparing with a position built afresh from the board shows up any part that a move failed to
  // carry along.
  Require(full.position == RebuildPosition(full.position.board, full.state));
  for (const Move move : GenLegalMoves(full)) Require(ParseMoveSilently(full, FormatSan(full, move)) == move);

  // The evaluation reads its position from the root tree, so board and state are put there first.
  SearchTree& tree = RootTree();
  tree.position = full.position;
  tree.ply_state[kRootPly] = full.state;
  Require(!IsMateScore(EvaluatePosition(tree, kRootPly, full.wtm)));
}

void Follow(std::istream& text) {
  std::string line;
  std::getline(text, line);
  // A first line that is no position gives the initial one, so the moves after it are still tried.
  FullPosition full = ParseFen(line).position.value_or(InitialPosition());
  Require(ParseFen(FormatFullFen(full, 1)).position == full);
  // Text from FormatFen is expected to read back with a clock of zero, unlike that from
  // FormatFullFen.
  FullPosition without_clock = full;
  without_clock.state.fifty_moves = 0;
  Require(ParseFen(FormatFen(full)).position == without_clock);
  Inspect(full);
  while (std::getline(text, line)) {
    const Move move = ParseMoveText(full, line);
    if (!move) continue;
    Require(IsLegalMove(full, move));
    full = After(full, move);
    Inspect(full);
  }
}

}  // namespace
}  // namespace pellik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  [[maybe_unused]] static const bool is_ready = (pellik::InitializeEngine(), true);
  std::istringstream text(std::string(data, data + size));
  pellik::Follow(text);
  return 0;
}
