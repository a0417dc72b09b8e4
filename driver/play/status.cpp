#include "driver/play/status.h"

#include <cinttypes>

#include "driver/console/modes.h"
#include "engine/search/clock.h"
#include "engine/search/root_moves.h"
#include "engine/state/number_text.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

int RootMovesLeft() { return RootMoveCount() - CountRootMoves(kSearched); }

// "ply:moves left/moves generated"
std::string DescribePly(const SearchTree& block, int ply) {
  constexpr int kPliesToALine = 8;
  // The end of the list of a ply that has only just been entered is left over from an earlier node.
  const std::span<const Move> list(block.list_start[ply], std::max(block.list_start[ply], block.list_start[ply + 1]));
  const auto left = std::ranges::count_if(list, [](Move move) { return static_cast<bool>(move); });
  return Format("%d:%td/%zu  %s", ply, left, list.size(), ply % kPliesToALine == 0 ? "\n" : "");
}

// The root tree's line, and under its split point a line for each thread that works there.
void DisplaySearchTreeStatus(const SearchTree& root, int last_ply) {
  if (root.helper_count > 0) last_ply = root.split.node.ply;
  std::string line = Format("%d:%d/%d  ", kRootPly, RootMovesLeft(), RootMoveCount());
  for (int ply = kRootPly + 1; ply <= std::min(last_ply, kMaxPly - 1); ++ply) line += DescribePly(root, ply);
  Print("%s\n", line.c_str());

  constexpr int kThreadLabelWidth = 6;
  const int indent = std::max(static_cast<int>(line.size()) - kThreadLabelWidth, 0);
  for (int thread = 0; thread < ThreadCount(); ++thread) {
    if (root.children[thread] == nullptr) continue;
    const std::string next_ply = DescribePly(*root.children[thread], std::min(last_ply + 1, kMaxPly - 1));
    Print("%*s[p%2d] %s\n", indent, "", thread, next_ply.c_str());
  }
}

}  // namespace

void PrintSearchStatus(int ply) {
  shared.last_time_read = ReadCentiseconds();
  const int elapsed = ElapsedAt(shared.last_time_read);
  const SearchTree& root = RootTree();
  if (modes.xboard) {
    return Print("stat01: %d %" PRIu64 " %d %d %d\n", elapsed, root.node_count, shared.iteration_depth, RootMovesLeft(),
                 RootMoveCount());
  }
  Print("time:%s nodes:%" PRIu64 "\n", FormatClockTimePadded(elapsed).c_str(), root.node_count);
  DisplaySearchTreeStatus(root, ply);
}

}  // namespace pellik
