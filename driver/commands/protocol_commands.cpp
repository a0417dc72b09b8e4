#include "driver/commands/protocol_commands.h"

#include "driver/console/input.h"
#include "driver/console/modes.h"
#include "driver/game/game.h"
#include "driver/play/ponder.h"
#include "driver/play/search_input.h"
#include "engine/moves/generate.h"
#include "engine/moves/notation.h"
#include "engine/search/report.h"
#include "engine/state/number_text.h"
#include "engine/state/options.h"
#include "engine/state/output.h"
#include "platform/console.h"

namespace pellik {
namespace {

void GiveMoveTo(Side side) {
  ForgetExpectations();
  if (shared.side_to_move != side) PassMove();
  PlayOn();
}

void SwitchPondering(bool on) {
  search_options.ponder = on;
  PrintAndLog(kGeneral, "pondering %s.\n", on ? "enabled" : "disabled");
}

// When the text is no move there, the game stays as it was.
void ReplaceLastMove(const std::string& text) {
  const int played = HalfMovesPlayed();
  Move move = kNoMove;
  if (HalfMovesBefore(1) < played) {
    ResetGame(HalfMovesBefore(1));
    move = ParseMoveText(GamePosition(), text);
    if (!move) ReplayGame(played);
  }
  if (move && IsReadingCommandFile()) Print("%s\n", FormatSan(GamePosition(), move).c_str());
  if (move) MakeGameMove(move);
  if (!move && !IsReadingCommandFile()) Print("illegal move.\n");
}

}  // namespace

void EnterXboardMode() {
  // What a front end can make sense of: move numbers, the two listings of root moves, and what is always shown.
  constexpr unsigned kXboardClasses = 0xF40;
  if (modes.xboard) return;
  IgnoreInterruptSignal();
  modes.xboard = true;
  report_options.xboard_mates = true;
  modes.ansi = false;
  shared.display_mask &= kXboardClasses;
  Print("\ntellicsnoalias set 1 Pellik v%s (%d cpus)\n", kVersion, ThreadCount());
  Print("tellicsnoalias kibitz Hello from Pellik v%s! (%d cpus)\n", kVersion, ThreadCount());
}

void EnterIcsMode() {
  report_options.ics = true;
  shared.display_mask &= ~kMovesClass;
}

void AnnounceFeatures(const Command& command) {
  const int version = command.Number(1);
  if (version < 1 || version > 3) return PrintAndLog(kAlways, "ERROR, bogus xboard protocol version received.\n");
  if (version == 1) return;
  PrintAndLog(kAlways,
              "feature ping=1 setboard=1 san=1 time=1 draw=1\n"
              "feature sigint=0 sigterm=0 reuse=1 analyze=1\n"
              "feature myname=\"Pellik-%s\" name=1\n"
              "feature playother=1 colors=0\n"
              "feature variants=\"normal,nocastle\"\n"
              "feature nps=0\n"
              "feature done=1\n",
              kVersion);
  modes.feature_done = true;
}

void ReportRejectedFeature(const Command& command) {
  PrintAndLog(kAlways, "ERROR.  feature %s rejected by xboard\n", command.Word(1).c_str());
}

void Ignore() {}

CommandResult IgnoreUnderXboard(const Command& /*command*/) {
  return modes.xboard ? CommandResult::kDone : CommandResult::kNotACommand;
}

CommandResult Go(const Command& /*command*/) {
  const std::string& mover = shared.side_to_move == kWhite ? game.tags.pgn_white : game.tags.pgn_black;
  if (!mover.starts_with("Pellik")) {
    std::swap(game.tags.pgn_white, game.tags.pgn_black);
    std::swap(game.lasting_tags.pgn_white, game.lasting_tags.pgn_black);
  }
  PlayOn();
  return CommandResult::kThinkNow;
}

CommandResult Force(const Command& command) {
  if (modes.xboard) {
    game.force = true;
    return CommandResult::kStopSearch;
  }
  if (!command.Lacks(1, "usage:  force <move>\n")) ReplaceLastMove(command.MoveText());
  return CommandResult::kDone;
}

void PlayOther() { PlayOn(); }

void GiveMoveToWhite() { GiveMoveTo(kWhite); }

void GiveMoveToBlack() { GiveMoveTo(kBlack); }

CommandResult AcceptVariant(const Command& command) {
  Print("command=[%s]\n", command.line.c_str());
  // A front end names the variant before it has set the position up.
  return modes.xboard ? CommandResult::kDone : CommandResult::kThinkNow;
}

void Ping(const Command& command) {
  if (shared.pondering) return PrintAndLog(kAlways, "pong %s\n", command.Word(1).c_str());
  ping_pending.push_back(command.Number(1));
}

CommandResult ShowIdleStatus(const Command& command) {
  if (modes.xboard) Print("stat01: 0 0 0 0 0\n");
  return IgnoreUnderXboard(command);
}

// The move pondered on, for as long as the engine still expects it: in another position it may not even be legal.
void ShowHint() {
  const FullPosition full = GamePosition();
  const Move expected = game.ponder_move;
  if (!expected || !IsLegalMove(full, expected) || FormatSan(full, expected) != hints.hint) return;
  Print("Hint: %s\n", hints.hint.c_str());
}

CommandResult ShowBookReply(const Command& command) {
  Print("\t%s\n\n", hints.bk_text.c_str());
  return IgnoreUnderXboard(command);
}

void StartPosting() { report_options.post = true; }

void StopPosting() { report_options.post = false; }

void StartPondering() { SwitchPondering(true); }

// A front end sends it whenever the user switches pondering off: a think goes on, and its move is followed by no
// pondering; a search on the opponent's time ends first. At the console it waits for the think to end.
CommandResult StopPondering(const Command& /*command*/) {
  if (shared.pondering || (shared.thinking && !modes.xboard)) return CommandResult::kRefusedWhileSearching;
  SwitchPondering(false);
  return CommandResult::kDone;
}

void SetPondering(const Command& command) {
  if (command.Lacks(1, "usage:  ponder off|on|<move>\n")) return;
  const std::string word = command.Word(1);
  if (word == "on" || word == "off") return SwitchPondering(word == "on");
  ForgetExpectations();
  game.ponder_move = ParseMoveText(GamePosition(), command.MoveText());
}

}  // namespace pellik
