#include "driver/commands/game_commands.h"

#include <utility>

#include "book/learning.h"
#include "driver/console/modes.h"
#include "driver/console/save.h"
#include "driver/game/claims.h"
#include "driver/game/game.h"
#include "driver/game/record.h"
#include "driver/game/resignation.h"
#include "engine/search/threads.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// With move number 0 only the count starts again.
void GoToMove(int move_number) {
  if (move_number > 0) return ResetGame(2 * std::min(move_number, kLastMoveNumber) - shared.side_to_move - 1);
  ForgetGameEnd();
  shared.move_number = 1;
}

// So many half-moves, or as many as the game has; with none, nothing changes.
void TakeBack(int half_moves) {
  const int before = HalfMovesBefore(half_moves);
  if (before < HalfMovesPlayed()) ResetGame(before);
}

}  // namespace

// A front end sends "sd" only for a game that has a depth limit, so a new game under it starts without one.
CommandResult NewGame(const Command& /*command*/) {
  if (shared.max_threads != 0) PrintAndLog(kGeneral, "parallel threads terminated.\n");
  EndHelperThreads();
  StartNewGame();
  if (modes.xboard) search_options.search_depth = 0;
  return CommandResult::kStopSearch;
}

void ShowHistory() { Print("%s", FormatHistory().c_str()); }

void ResetToMove(const Command& command) {
  if (!command.LacksCounts(1, "usage:  reset <movenumber>\n")) GoToMove(command.Number(1));
}

void Undo() { TakeBack(1); }

// A move of each side, so that the same side is to move.
void Remove() {
  if (shared.move_number == 1) return GoToMove(0);
  TakeBack(2);
}

void ReadGame(const Command& command) {
  const Command words = command.SplitAgain(kKeepPaths);
  ForgetGameEnd();
  File file;
  if (words.ArgumentCount() > 0) {
    file = File(words.Word(1), FileMode::kRead);
    if (!file) return Print("file %s does not exist.\n", words.Word(1).c_str());
  } else {
    Print("type \"exit\" to terminate.\n");
  }
  ReadPgnMoves(file ? &file : nullptr, words.Word(0) == "reada");
}

void SaveGame(const Command& command) {
  if (SaveOrShow(command.SplitAgain(kKeepPaths).Word(1), FormatPgn())) Print("PGN save complete.\n");
}

void ShowTags() { Print("%s", FormatTags().c_str()); }

void SetTag(const Command& command) {
  struct Tag {
    const char* name;
    std::string PgnTags::*text;
    bool takes_all_words;
  };
  constexpr Tag kTags[] = {{"Event", &PgnTags::pgn_event, true},        {"Site", &PgnTags::pgn_site, true},
                           {"White", &PgnTags::pgn_white, true},        {"Black", &PgnTags::pgn_black, true},
                           {"Round", &PgnTags::pgn_round, false},       {"WhiteElo", &PgnTags::pgn_white_elo, false},
                           {"BlackElo", &PgnTags::pgn_black_elo, false}};
  if (command.Lacks(2, "usage:  pgn <tag> <value>\n")) return;
  const Tag* const tag = std::ranges::find(kTags, command.Word(1), &Tag::name);
  if (tag == std::end(kTags)) return;
  std::string all_words;
  for (const std::string& word : command.WordsFrom(2)) all_words += word + " ";
  SetLastingTag(tag->text, tag->takes_all_words ? all_words : command.Word(2));
}

void Draw(const Command& command) {
  // On a server an offer may have crossed the move that the engine played after accepting one, so it does not show
  // that the move was played.
  if (command.ArgumentCount() == 0) return ReceiveDrawOffer();
  const std::string word = command.Word(1);
  if (word == "accept" || word == "decline") {
    end_options.accept_draws = word == "accept" ? 1 : 0;
    PrintAndLog(kGeneral, "%s draw offers\n", word.c_str());
  } else if (word == "offer" || word == "nooffer") {
    end_options.offer_draws = word == "offer";
    PrintAndLog(kGeneral, "%soffer draws\n", end_options.offer_draws ? "" : "do not ");
  } else {
    PrintAndLog(kGeneral, "usage: draw accept|decline|offer|nooffer\n");
  }
}

void SetDrawScore(const Command& command) {
  if (command.ArgumentCount() > 1) return Print("usage:  drawscore <n>\n");
  if (command.ArgumentCount() == 1) {
    search_options.draw_score = std::clamp(command.Number(1), -kMaxEvaluation, kMaxEvaluation);
  }
  Print("draw score set to %7.2f pawns.\n", search_options.draw_score / 100.0);
}

// The front end ends the game, also one that it leaves without a result. A draw before any reply to the move that the
// engine played after accepting one was agreed at the acceptance, and the front end has ignored that move. While the
// engine ponders, the board is the search's until it stops; a think there has begun with the reply that was expected.
CommandResult TakeResult(const Command& command) {
  const std::string given = command.SplitAgain(kKeepSlashes).Word(1);
  if (given == kDrawResult && game.move_after_acceptance && !shared.thinking) {
    if (shared.pondering) return CommandResult::kStopSearch;
    TakeBackUnplayedMove(*std::exchange(game.move_after_acceptance, std::nullopt));
  }
  if (given == "*") {
    EndGame(given);
    return CommandResult::kDone;
  }
  const std::pair<std::string, int> results[] = {
      {ResultOfWin(kWhite), kWinLearnValue}, {ResultOfWin(kBlack), -kWinLearnValue}, {kDrawResult, 0}};
  for (const auto& [result, learn_value] : results) {
    if (given != result) continue;
    EndGame(result);
    LearnFromResult(learn_value);
  }
  return CommandResult::kDone;
}

void Resign(const Command& command) {
  if (command.ArgumentCount() == 0) {
    EndGame(ResultOfWin(shared.engine_side));
    return PrintAndLog(kAlways, "result %s\n", game.tags.pgn_result.c_str());
  }
  end_options.resign_threshold = command.Number(1);
  if (command.ArgumentCount() > 1) end_options.resign_count = command.Number(2);
  if (end_options.resign_threshold == 0) return PrintAndLog(kGeneral, "disabled resignations.\n");
  PrintAndLog(kGeneral, "resign after %d consecutive moves with score < %d.\n", end_options.resign_count,
              -end_options.resign_threshold);
}

}  // namespace pellik
