#include "driver/game/resignation.h"

#include <utility>

#include "book/learning.h"
#include "driver/console/modes.h"
#include "driver/game/claims.h"
#include "driver/game/game.h"
#include "engine/search/report.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

void AgreeToDraw() {
  PrintAndLog(kAlways, "%s {Draw agreed}\n", kDrawResult);
  EndInDraw();
}

// Early in the game, or when offers are unwelcome, only a lost position takes the draw; and none does against an
// opponent whose flag is about to fall.
bool IsDrawWelcome(int value) {
  const int limit = shared.move_number < 40 || end_options.accept_draws == 0 ? -300 : search_options.draw_score;
  return value <= limit && (shared.increment != 0 || shared.opponent_time_left >= 10 * kSecond);
}

// A mate that is still far off is left for the opponent to find.
bool IsHopeless(int value) {
  constexpr int kMatedSoon = MatedAtPly(15);
  return value < kMatedSoon || (value > -kMateThreshold && value < std::int64_t{-100} * end_options.resign_threshold);
}

bool IsTimeToResign(int value) {
  if (end_options.resign_threshold == 0) return false;
  offers.resign_counter = IsHopeless(value) ? offers.resign_counter + 1 : 0;
  return offers.resign_counter > 0 && offers.resign_counter >= end_options.resign_count;
}

bool IsTimeToOfferDraw(int value) {
  const int draw = shared.side_draw_score[shared.side_to_move];
  const bool is_drawish = Distance(std::abs(value), std::abs(draw)) < 2 && shared.moves_out_of_book > 3;
  offers.draw_counter = is_drawish ? offers.draw_counter + 1 : 0;
  if (!is_drawish || offers.draw_counter < end_options.draw_count) return false;
  offers.draw_counter = 0;
  return true;
}

void Resign() {
  const Side winner = Opponent(shared.engine_side);
  LearnFromResult(Signed(winner, kWinLearnValue));
  if (modes.xboard) PrintAndLog(kAlways, "tellics resign\n");
  if (!modes.xboard) SoundAlarm();  // a bell in front of the result line would hide it from a front end
  Speak("Resign");
  DeclareWin(winner, Format("%s resigns", SideName(shared.engine_side)));
}

void DeclineDraw() {
  if (!modes.xboard) return PrintAndLog(kAlways, "Draw declined.\n");
  PrintAndLog(kAlways, "tellics decline\n");
  PrintAndLog(kGeneral, "Decline\n");
}

void OfferDraw() {
  if (modes.xboard) return PrintAndLog(kAlways, "offer draw\n");
  if (report_options.ics) return PrintAndLog(kAlways, "\n*draw\n");
  PrintAndLog(kGeneral, "\nI offer a draw.\n\n");
  SoundAlarm();
  Speak("Drawoffer");
}

}  // namespace

void ReceiveDrawOffer() {
  // An offer that meets the engine's own is accepted at once, and leaves nothing to answer after the think.
  if (!std::exchange(offers.engine_offered_draw, false)) {
    offers.draw_offer_received = true;
  } else if (modes.xboard) {
    PrintAndLog(kAlways, "offer draw\n");
  } else {
    AgreeToDraw();
  }
}

bool AnswerDrawOffer(int value) {
  if (!std::exchange(offers.draw_offer_received, false)) return false;
  if (!IsDrawWelcome(value)) {
    DeclineDraw();
    return false;
  }
  if (modes.xboard) {
    // A chess server hears of it once: the relay passes this on as the server's own word for accepting.
    PrintAndLog(kAlways, "offer draw\n");
    offers.engine_offered_draw = true;
    return true;
  }
  PrintAndLog(kGeneral, "Draw accepted.\n");
  SoundAlarm();
  Speak(" Drawaccept");
  AgreeToDraw();
  return false;
}

void DecideResignOrDrawOffer(int value) {
  // An opponent who is short of time may still lose on it.
  const bool has_time = shared.increment > 2 * kSecond || shared.opponent_time_left >= 30 * kSecond;
  const bool resigns = has_time && IsTimeToResign(value);
  const bool is_drawn =
      (has_time && IsTimeToOfferDraw(value)) ||
      AssessMaterialDraw(GamePosition().position, value, shared.side_to_move) == MaterialDraw::kEqualPieces;

  offers.engine_offered_draw = !resigns && is_drawn && end_options.offer_draws;
  if (resigns) Resign();
  if (offers.engine_offered_draw) OfferDraw();
}

}  // namespace pellik
