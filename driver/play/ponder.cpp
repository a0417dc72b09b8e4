/*
 * Picks the move the opponent is likely to make, searches the position after it, and packs the
 * result for the turn loop. ExpectReply, run after the engine's own move, leaves a candidate in
 * game.ponder_move and its continuation in think_memory.last_pv. Ponder starts from that candidate
 * and tries other sources only when it fails.
 */
#include "driver/play/ponder.h"

#include "driver/game/game.h"
#include "driver/play/search_input.h"
#include "engine/moves/generate.h"
#include "engine/moves/notation.h"
#include "engine/search/best_line.h"
#include "engine/search/clock.h"
#include "engine/search/report.h"
#include "engine/search/transposition.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// Makes the rest of `pv`, after so many plies, the line that the next search follows first.
void KeepRestOfLine(const PvRecord& pv, int plies) {
  PvRecord& kept = think_memory.last_pv;
  kept = pv;
  std::ranges::copy(pv.Moves().subspan(plies), kept.path.begin() + kRootPly);
  // The path_depth copied above still counts from the old start of the line, so both callers set
  // it after this.
  kept.pathl -= plies;
}

// `source` tells in the error where the move came from.
bool Expect(Move move, int source) {
  const bool is_legal = IsLegalMove(GamePosition(), move);
  game.ponder_move = is_legal ? move : kNoMove;
  // Having no move fails quietly; an illegal one also costs the stored line, which no longer fits
  // the position.
  if (move && !is_legal) {
    PrintAndLog(kAlways, "ERROR.  ponder_move is illegal (%d).\n", source);
    PrintAndLog(kAlways, "ERROR.  PV pathl=%d\nERROR.  move=%u  %x\n", think_memory.last_pv.pathl, move.word,
                move.word);
    think_memory.last_pv.Clear();
  }
  return is_legal;
}

Move PuzzleOverMove() {
  constexpr int kLeastUsefulTime = kSecond / 5;
  AllocateMoveTime(ThinkKind::kPuzzle);
  if (shared.time_target < kLeastUsefulTime) return kNoMove;
  PrintAndLog(kGeneral, "              puzzling over a move to ponder.\n");
  const PvRecord pv = Puzzle().pv;
  if (!pv.FirstMove() || search_events.interrupted) return kNoMove;
  KeepRestOfLine(pv, 1);
  think_memory.last_pv.path_depth = 0;
  return pv.FirstMove();
}

bool FindPonderMove() {
  // The order runs from cheap to dear: `||` stops at the first legal move, so the puzzle search
  // runs only when the other two sources fail.
  return Expect(game.ponder_move, 1) || Expect(ProbeHashForPv(GamePosition()), 2) || Expect(PuzzleOverMove(), 3);
}

}  // namespace

bool MayPonder() {
  return search_options.ponder && HalfMovesPlayed() > 0 && !game.force && !game.game_over && !game.has_no_position &&
         !IsInputAheadOfPondering();
}

std::optional<PreparedReply> Ponder() {
  hints.hint = "none";
  if (!FindPonderMove()) return std::nullopt;

  const Move expected = game.ponder_move;
  hints.hint = FormatSan(GamePosition(), expected);
  PrintAndLog(kGeneral, "%s%s [pondering]\n", MoveLabel().c_str(), hints.hint.c_str());
  if (report_options.post) Print("Hint: %s\n", hints.hint.c_str());
  if (report_options.kibitz_level != 0) shared.kibitz_text = "n/a";

  const Thought thought = PonderAfter(expected);
  // An interruption spoils the result only while the move was still a guess; once it has been
  // made, the search was already the engine's think.
  if (search_events.interrupted && !search_events.predicted_move_made) return std::nullopt;
  // PonderAfter has taken the expected move back, so this is the position before it, which
  // CueOfMove compares with the game's.
  return PreparedReply{GamePosition(), expected, thought, search_events.predicted_move_made};
}

void ExpectReply(const PvRecord& pv) {
  // The engine's move stands at kRootPly and must already be played in the game, since the reply
  // is tested against GamePosition().
  const Move reply = MoveAt(pv, kRootPly + 1);
  if (!IsLegalMove(GamePosition(), reply)) return ForgetExpectations();
  game.ponder_move = reply;
  KeepRestOfLine(pv, 2);
  PvRecord& kept = think_memory.last_pv;
  // With pathl 9 and path_depth 6, the kept line has pathl 7 and path_depth 4; a path_depth below
  // 2 gives the whole kept length instead.
  kept.path_depth = pv.path_depth < 2 ? kept.pathl : std::min<int>(kept.pathl, pv.path_depth - 2);
}

}  // namespace pellik
