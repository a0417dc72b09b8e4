/*
 * Hands a position to the tablebases in their own form and turns the answer into a score on the
 * search's scale, keeping "no answer" apart from a draw.
 */
#include "engine/search/endgame_probe.h"

#include "engine/state/options.h"
#include "engine/state/shared_block.h"
#include "tablebases/tablebases.h"

namespace pellik {
namespace {

tablebases::Men MenOf(const Position& position, Side side) {
  return {position.Men(side, kPawn), position.Men(side, kKnight), position.Men(side, kBishop),
          position.Men(side, kRook), position.Men(side, kQueen),  position.King(side)};
}

// The tables count moves inwards from the ends of their range: 32766 mates in one, -32766 is mated.
int ScoreOfTableValue(int value, Side wtm) {
  if (value == 0) return shared.side_draw_score[wtm];
  // Table values count whole moves and scores count plies, hence the doubling: 32766 becomes kMate
  // - 2, 32765 becomes kMate - 4, and -32766 becomes -kMate.
  return value > 0 ? kMate - 2 * (32767 - value) : 2 * (value + 32766) - kMate;
}

}  // namespace

std::optional<int> ProbeEndgameTable(const Position& position, PlyState state, Side wtm) {
  const int ep_square = state.ep_square == kNoEnPassant ? tablebases::no_ep_square : state.ep_square;
  const int value =
      tablebases::ProbeTablebases({MenOf(position, kWhite), MenOf(position, kBlack), wtm == kWhite, ep_square});
  if (value == tablebases::tb_unavailable) return std::nullopt;
  return ScoreOfTableValue(value, wtm);
}

// ProbeEndgameTable does not test for castling rights or the number of men, so a caller that goes
// to it directly must do so first, as the node search does.
std::optional<int> ProbeIfCovered(const FullPosition& full) {
  if (full.position.TotalAllPieces() > search_options.egtb_pieces || full.state.MayAnyoneCastle()) return std::nullopt;
  return ProbeEndgameTable(full.position, full.state, full.wtm);
}

}  // namespace pellik
