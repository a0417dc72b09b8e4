#include "driver/play/turn.h"

#include "book/learning.h"
#include "driver/console/command.h"
#include "driver/console/game_files.h"
#include "driver/console/input.h"
#include "driver/console/modes.h"
#include "driver/game/claims.h"
#include "driver/game/consistency.h"
#include "driver/game/game.h"
#include "driver/game/resignation.h"
#include "driver/game/setup.h"
#include "driver/play/ponder.h"
#include "driver/play/search_input.h"
#include "engine/board/fen.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/moves/notation.h"
#include "engine/search/clock.h"
#include "engine/search/report.h"
#include "engine/state/number_text.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// What ends the waiting.
struct Cue {
  Move move = kNoMove;  // the opponent's; none for an order to think
  TimeReading time = 0;
  std::optional<Thought> reply{};  // when pondering has found it already
  bool is_pass = false;            // the opponent has passed instead of moving
};

std::string PromptForLine() {
  if (!modes.xboard && !report_options.ics) Print("%s", MoveLabel().c_str());
  const std::optional<std::string> line = ReadLine();
  Log("%s%s\n", MoveLabel().c_str(), line.value_or("").c_str());
  if (line) return *line;
  if (!HasInputFailed()) ShutDown();
  PrintAndLog(kAlways, "ERROR!  input I/O stream is unreadable, exiting.\n");
  Terminate(EXIT_FAILURE);
}

// A ponder search that has ended by itself is good for as long as no command has changed what it was about.
Cue CueOfMove(Move move, const std::optional<PreparedReply>& stored) {
  const TimeReading now = ReadCentiseconds();
  const bool is_hit =
      stored && move == stored->expected && move == game.ponder_move && stored->position == GamePosition();
  if (!is_hit) return {move, now};
  if (!stored->thought.book_move) ++think_memory.predicted;
  shared.clock_start = shared.clock_end = now;
  return {move, now, stored->thought};
}

Cue AwaitCue() {
  std::optional<PreparedReply> stored;
  while (true) {
    AnswerPings();
    if (!stored && MayPonder()) stored = Ponder();
    if (stored && stored->is_due) return {stored->expected, shared.clock_start, stored->thought};

    const std::string line = HasDeferredLine() ? *TakeDeferredLine() : PromptForLine();
    const CommandResult result = ExecuteCommand(line);
    if (result == CommandResult::kThinkNow) return {};
    if (result == CommandResult::kStopSearch) stored.reset();
    if (result != CommandResult::kNotACommand) continue;
    const std::string word = Command(line, kBlanks).Word(0);
    if (RefuseUnknownCommand(word) || RefuseMoveWithoutPosition(word)) continue;
    if (IsProtocolPass(word)) {
      if (RefusePassInCheck(word)) continue;
      return {.time = ReadCentiseconds(), .is_pass = true};
    }
    if (const Move move = ParseMoveText(GamePosition(), word)) return CueOfMove(move, stored);
  }
}

void PrintTimeUsed(int time) {
  PrintAndLog(kTimeClass, "              time used: %s\n", FormatClockTimePadded(time).c_str());
}

// No move is a pass, which moves no man and so allows no claim.
void PlayOpponentMove(Move move, int time_used) {
  // Moves that are only recorded end nothing, and claim nothing: the game goes on when the engine is told to play.
  const bool is_only_recorded = game.force || game.game_over;
  if (is_only_recorded) ++game.moves_only_recorded[shared.side_to_move];
  const DrawClaim claim = is_only_recorded || !move ? DrawClaim{} : ClaimDraws(move, Player::kOpponent);
  PrintAndLog(kAlways, "%s", claim.result_lines.c_str());
  if (move) {
    MakeGameMove(move);
  } else {
    MakeGamePass();
  }
  game.move_after_acceptance.reset();  // the front end has taken the engine's move
  if (claim.ends_game) EndInDraw();
  ForgetExpectations();
  think_memory.last_pv.path[kRootPly] = kNoMove;
  think_memory.last_opponent_move = move;
  if (!game.force) PrintTimeUsed(time_used);
  // A front end sends the opponent's clock just before the move, with the move's time and increment already counted.
  if (!game.is_opponent_clock_given) ChargeClockAfterMove(time_used, Player::kOpponent);
}

Thought ThinkForOwnMove() {
  game.ponder_move = kNoMove;
  game.move_after_acceptance.reset();  // the game has gone on
  shared.kibitz_text = "n/a";
  return Think();
}

void Remember(const Thought& thought) {
  think_memory.last_pv = thought.pv;
  think_memory.last_search_value = thought.value;
  if (IsMateScore(thought.value)) think_memory.last_mate_value = thought.value;
}

void AnnounceMove(const std::string& san) {
  if (modes.xboard) {
    Log("%s%s\n", MoveLabel().c_str(), san.c_str());
    Print("move %s\n", san.c_str());
  } else if (report_options.ics) {
    PrintAndLog(kGeneral, "*%s\n", san.c_str());
  } else {
    PrintAndLog(kGeneral, "\n");
    SoundAlarm();
    Speak(san);
    PrintHighlighted(MoveLabel() + san + " ");
  }
}

void ChargeOwnTime() {
  const int time_used = AsDuration(shared.clock_end - shared.clock_start);
  PrintTimeUsed(time_used);
  ChargeClockAfterMove(time_used, Player::kEngine);
  game.is_opponent_clock_given = false;
}

// Answers the value of the move: the think's, or a draw's when it allows a claim. Nothing when the engine resigns
// instead, and the move is not played. A draw that the engine has just accepted stands as its offer with the move.
std::optional<int> PlayOwnMove(const Thought& thought, bool has_accepted_draw) {
  const Move move = thought.pv.FirstMove();
  AnnounceMate(thought.value);
  const DrawClaim claim = ClaimDraws(move, Player::kEngine);
  const int value = claim.by_rule ? shared.side_draw_score[shared.engine_side] : thought.value;
  if (!has_accepted_draw) DecideResignOrDrawOffer(value);
  if (game.game_over) return std::nullopt;

  AnnounceMove(FormatSan(GamePosition(), move));
  PrintAndLog(kAlways, "%s", claim.result_lines.c_str());
  if (has_accepted_draw) game.move_after_acceptance = HalfMovesPlayed();
  MakeGameMove(move);
  if (claim.ends_game) EndInDraw();
  if (IsCheckmate(GamePosition())) DeclareMateBy(shared.engine_side);
  ChargeOwnTime();

  game.last_move_value = value;
  if (shared.time_target > 3 * kSecond) Log("%s", DrawBoardAscii(GamePosition().position).c_str());
  ExpectReply(thought.pv);
  return value;
}

void CountBookMove(bool is_book_move) {
  shared.moves_out_of_book = is_book_move ? 0 : shared.moves_out_of_book + 1;
  if (!is_book_move) return;
  ++think_memory.predicted;
  if (game.ponder_move) hints.bk_text = FormatSan(GamePosition(), game.ponder_move);
}

void KibitzAboutMove(int value) {
  if (report_options.kibitz_level == 0) return;
  if (shared.last_change_depth == 0) {
    return SendSearchReport({.type = ReportType::kText, .wtm = shared.engine_side, .text = shared.kibitz_text});
  }
  SendSearchReport({ReportType::kSummary, shared.engine_side, shared.last_change_depth,
                    ElapsedAt(shared.last_time_read), value, RootTree().node_count, RootTree().statistics.egtb_hits,
                    shared.kibitz_text});
}

void LearnFromMove(int value) {
  constexpr int kCertainMate = kMate - 200;
  if (shared.moves_out_of_book == 0) {
    RecordBookMove();
  } else {
    LearnFromSearch(think_memory.last_search_value, think_memory.last_pv.path_depth + 2);
  }
  if (std::abs(value) > kCertainMate)
    LearnFromResult(Signed(shared.engine_side, value > 0 ? kWinLearnValue : -kWinLearnValue));
}

// A front end takes a line for thinking about a move only once the engine thinks for it. A move that pondering found
// before the opponent moved, or a think that finished no iteration, would come with none.
void PostLineIfNoneCame(const Thought& thought) {
  if (thought.pv.FirstMove() && !thought.book_move && !HasPostedWhileThinking()) {
    PostPlayedLine(RootTree(), thought.value, thought.pv);
  }
}

void Reply(const Thought& thought) {
  if (modes.xboard || report_options.ics) BeginFreshLine();
  if (!game.game_over) PostLineIfNoneCame(thought);
  // A game that has ended during the think, by a draw agreed, a resignation or the front end's result, gets nothing.
  const bool has_accepted_draw = !game.game_over && AnswerDrawOffer(thought.value);
  Remember(thought);
  if (game.game_over) return;  // also for a draw agreed just now
  std::optional<int> value = thought.value;
  if (thought.pv.FirstMove()) {
    value = PlayOwnMove(thought, has_accepted_draw);
  } else {
    ConcedeMateOrStalemate();
  }
  if (!value) return;
  CountBookMove(thought.book_move);
  CheckPositionConsistency(thought.pv.FirstMove(), "Main(2)");
  KibitzAboutMove(*value);
  LearnFromMove(*value);
  if (search_options.tournament_mode) {
    ExecuteCommand("clock");
    PrintAndLog(kGeneral, "if clocks are wrong, use 'clock' command to adjust them\n");
  }
}

}  // namespace

void PlayTurn() {
  game.opponent_clock_start = ReadCentiseconds();
  if (modes.xboard && !modes.feature_done) {
    PrintAndLog(kGeneral, "feature done=1\n");
    modes.feature_done = true;
  }

  const Cue cue = AwaitCue();
  if (cue.move || cue.is_pass) PlayOpponentMove(cue.move, AsDuration(cue.time - game.opponent_clock_start));
  CheckPositionConsistency(cue.move, "Main(1)");
  // After the end of the game the opponent's moves are only recorded, until the engine is told to play on; and
  // without a position in common with the front end there is nothing to play.
  if (game.force || game.game_over || game.has_no_position) return;

  shared.engine_side = shared.side_to_move;
  CountRecordedMovesToControl();
  Reply(cue.reply ? *cue.reply : ThinkForOwnMove());
}

}  // namespace pellik
