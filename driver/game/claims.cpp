/*
 * Decides whether a move brings a draw that can be claimed, words the claims, and records how a
 * game ended. ClaimDraws looks at the position after a move that is not made yet and hands its
 * findings back in a DrawClaim, leaving the game untouched. The functions that declare a result go
 * through EndGame, which sets the tag and the flag and drops the draw offers before the result is
 * printed.
 */
#include "driver/game/claims.h"

#include "driver/console/modes.h"
#include "driver/game/game.h"
#include "driver/game/resignation.h"
#include "engine/moves/draw_rules.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/search/report.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// The words for a person, and those for a front end.
struct DrawRule {
  const char* ground;
  const char* reason;
};

std::optional<DrawRule> CheckGameDrawRule(const FullPosition& full) {
  if (full.state.IsFiftyMoveDraw()) return DrawRule{"by the 50 move rule", "Drawn by 50-move rule"};
  // The position itself is not in the list yet, so two earlier ones with the same side to move
  // make this the third; a count of one or three gives no claim.
  if (std::ranges::count(RootTree().repetitions[full.wtm].Keys(), full.position.hash_key) != 2) return std::nullopt;
  return DrawRule{"by 3-fold repetition", "Drawn by 3-fold repetition"};
}

}  // namespace

MaterialDraw AssessMaterialDraw(const Position& position, int value, Side side) {
  constexpr int kOneMinor = piece_units[kKnight];
  constexpr int kTwoMinors = 2 * kOneMinor;
  if (position.Both(kPawn) != 0 || value != shared.side_draw_score[side]) return MaterialDraw::kNone;
  const auto [fewer, more] = std::minmax({position.Units(kWhite), position.Units(kBlack)});
  if (more <= kOneMinor) return MaterialDraw::kInsufficient;
  if (position.rooks_queens != 0 || more > kTwoMinors) return MaterialDraw::kNone;

  // Two knights against a bare king count as insufficient here, though they exceed one minor
  // piece; two against two show no lead and fall through to kEqualPieces.
  const auto leads_with_two_knights = [&](Side each) {
    return position.Count(each, kKnight) == 2 && position.Material(each) > 0;
  };
  if (std::ranges::any_of(kSides, leads_with_two_knights)) return MaterialDraw::kInsufficient;
  return fewer == more ? MaterialDraw::kEqualPieces : MaterialDraw::kNone;
}

DrawClaim ClaimDraws(Move move, Player mover) {
  const FullPosition after = After(GamePosition(), move);
  DrawClaim claim;
  // Mate ends the game at once, so it outranks a fifty-move or repetition draw reached by the same
  // move.
  if (IsCheckmate(after)) return claim;

  const auto say = [&](const char* ground) {
    PrintHighlighted(Format("I claim a draw %s%s.", ground, mover == Player::kEngine ? " after my move" : ""));
  };
  const auto end_game = [&](const char* reason) {
    claim.ends_game = true;
    if (modes.xboard) claim.result_lines += Format("%s {%s}\n", kDrawResult, reason);
  };
  if (const std::optional<DrawRule> rule = CheckGameDrawRule(after)) {
    say(rule->ground);
    end_game(rule->reason);
    claim.by_rule = true;
  }
  // The value is that of the engine's last move, whichever side has just moved.
  if (AssessMaterialDraw(after.position, game.last_move_value, shared.engine_side) == MaterialDraw::kInsufficient) {
    say("due to insufficient material");
    // A front end takes the claim for false, and forfeits the game, as long as any mate can be constructed.
    if (IsMateImpossible(after.position)) end_game("Insufficient material");
  }
  return claim;
}

void AnnounceMate(int value) {
  if (!IsMateScore(value) || value >= kMateInOne || value <= kMatedAtRoot) return;
  const int moves = MovesToMate(value);
  PrintAndLog(kGeneral, "\n%s in %d moves.\n\n", value > 0 ? "mate" : "mated", moves);
  // The sign tells who mates: being mated in 3 moves is reported as -3.
  SendSearchReport(
      {.type = ReportType::kMateAnnouncement, .wtm = shared.side_to_move, .value = value > 0 ? moves : -moves});
}

void EndGame(const std::string& result) {
  game.tags.pgn_result = result;
  game.game_over = true;
  ForgetDrawOffers();
}

void DeclareWin(Side winner, const std::string& reason) {
  EndGame(ResultOfWin(winner));
  PrintAndLog(kAlways, "%s {%s}\n", ResultOfWin(winner), reason.c_str());
}

void DeclareMateBy(Side winner) { DeclareWin(winner, Format("%s mates", SideName(winner))); }

void EndInDraw() { EndGame(kDrawResult); }

// Relies on the caller having found that there is no legal move; being in check or not then
// separates mate from stalemate.
void ConcedeMateOrStalemate() {
  if (IsInCheck(GamePosition())) {
    DeclareMateBy(Opponent(shared.side_to_move));
    Speak(" Checkmate");
    return;
  }
  EndInDraw();
  if (modes.xboard) {
    PrintAndLog(kAlways, "%s {stalemate}\n", kDrawResult);
  } else {
    PrintHighlighted("stalemate");
    Speak(" Stalemate");
  }
}

}  // namespace pellik
