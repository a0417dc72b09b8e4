#include "driver/game/game.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "book/book_files.h"
#include "book/choice.h"
#include "book/learning.h"
#include "driver/console/game_files.h"
#include "driver/console/modes.h"
#include "driver/game/resignation.h"
#include "engine/board/fen.h"
#include "engine/moves/make_move.h"
#include "engine/moves/notation.h"
#include "engine/search/clock.h"
#include "engine/search/report.h"
#include "engine/search/transposition.h"
#include "engine/state/number_text.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// What "name", "computer" and the like may change for one game.
constexpr std::array kOpponentSettings = {
    &book_options.book_width,  &report_options.kibitz_level, &report_options.channel,   &end_options.resign_threshold,
    &end_options.resign_count, &end_options.draw_count,      &end_options.accept_draws, &learn_options.learning};

std::array<int, kOpponentSettings.size()> saved_opponent_settings;

void RestoreOpponentSettings() {
  for (std::size_t index = 0; int* setting : kOpponentSettings) *setting = saved_opponent_settings[index++];
  shared.computer_opponent = false;
  search_options.usage = 0;
  UseNormalBooks();
}

// A search starts from the state at kRootPly, so that is kept the same as the game's.
void PutOnBoard(const FullPosition& full) {
  SearchTree& tree = RootTree();
  tree.position = full.position;
  tree.ply_state[0] = tree.ply_state[kRootPly] = full.state;
  shared.side_to_move = full.wtm;
}

void RememberForRepetition(const FullPosition& full) {
  RepetitionList& list = RootTree().repetitions[full.wtm];
  if (list.repetition_count == RepetitionList::kMaxGameKeys) {
    std::shift_left(list.repetition_keys.begin(), list.repetition_keys.end(), 1);
    list.Pop();
  }
  list.Push(full.position.hash_key);
}

void AdvanceGame(Move move) {
  const FullPosition before = GamePosition();
  const FullPosition after = After(before, move);
  RememberForRepetition(before);
  if (after.state.fifty_moves == 0) RootTree().ClearRepetitions();
  PutOnBoard(after);
  if (after.wtm == kWhite) ++shared.move_number;
}

// A side in check cannot leave its king to be taken.
bool ChangeSideToMove() {
  FullPosition full = GamePosition();
  if (IsInCheck(full)) {
    PrintAndLog(kAlways, "ERROR.  %s is in check and can not pass the move.\n", ColourName(full.wtm));
    return false;
  }
  full.state.ep_square = kNoEnPassant;
  PutOnBoard({RebuildPosition(full.position.board, full.state), full.state, Opponent(full.wtm)});
  return true;
}

bool AdvanceByPass() {
  if (!ChangeSideToMove()) return false;
  if (shared.side_to_move == kWhite) ++shared.move_number;
  return true;
}

void SetStartPosition() {
  SetGamePosition(StartPosition());
  shared.move_number = 1;
}

// Passes over half-moves that were never played, in whole moves: up to the next one that was, or at most to
// `half_moves`. False when there are none to pass over.
bool PassOverUnplayedMoves(int half_moves) {
  const std::optional<int> played = NextRecordedHalfMove(HalfMovesPlayed());
  const int moves = played ? (std::min(*played, half_moves) - HalfMovesPlayed()) / 2 : 0;
  shared.move_number += moves;
  return moves > 0;
}

bool ReplayWord(const std::string& word) {
  if (word == kPass) return AdvanceByPass();
  const Move move = ParseMoveText(GamePosition(), word);
  if (move) {
    AdvanceGame(move);
  } else {
    Print("ERROR!  move %s is illegal\n", word.c_str());
  }
  return static_cast<bool>(move);
}

void GreetNewGame() {
  if (report_options.ics) Print("*whisper Hello from Pellik v%s !\n", kVersion);
  if (modes.xboard) Print("tellicsnoalias set 1 Pellik v%s (%d cpus)\n", kVersion, ThreadCount());
}

void ForgetSearches() {
  ForgetExpectations();
  ResetHashTables();
  think_memory.predicted = 0;
  shared.trojan_check = false;
  shared.side_draw_score = {};
  shared.last_change_depth = 0;
  shared.kibitz_text.clear();
  RootTree().node_count = 0;
}

// The count goes on to the next control when the game has reached this one already.
void PassControlsReached() {
  while (shared.moves_to_control < 1) shared.moves_to_control += shared.secondary_moves;
}

void LearnFromUnfinishedGame() {
  if (shared.moves_out_of_book != 0) LearnAtGameEnd();
}

}  // namespace

FullPosition GamePosition() { return IsSearching() ? game.display_snapshot : RootTree().At(0, shared.side_to_move); }

void SetGamePosition(const FullPosition& full) {
  PutOnBoard(full);
  RecountMaterial(RootTree().position);  // the piece values may have changed since the position was made
  RootTree().ClearRepetitions();
}

std::string MoveLabel() { return Format("%s(%d): ", SideName(shared.side_to_move), shared.move_number); }

void MakeGameMove(Move move) {
  WriteHistory(HalfMovesPlayed(), FormatSan(GamePosition(), move));
  AdvanceGame(move);
  game.game_has_moves = true;
}

void MakeGamePass() {
  const int half_move = HalfMovesPlayed();
  if (AdvanceByPass()) WriteHistory(half_move, kPass);
}

bool RefusePassInCheck(const std::string& word) {
  const bool is_in_check = IsInCheck(GamePosition());
  if (is_in_check) PrintAndLog(kAlways, "Illegal move: %s\n", word.c_str());
  return is_in_check;
}

void ForgetExpectations() {
  game.ponder_move = kNoMove;
  think_memory.last_pv.Clear();
}

void ForgetGameEnd() {
  ForgetExpectations();
  ForgetDrawOffers();
  think_memory.last_mate_value = 0;
  game.game_over = false;
  game.move_after_acceptance.reset();
}

void PlayOn() {
  game.force = false;
  game.game_over = false;
}

void PassMove() {
  const int half_move = HalfMovesPlayed();
  if (ReadHistory(half_move - 1) != kPass) {
    MakeGamePass();
  } else if (ChangeSideToMove() && shared.side_to_move == kBlack) {
    --shared.move_number;
  }
}

FullPosition StartPosition() { return ParseFen(game.initial_fen).position.value_or(InitialPosition()); }

void BeginGame(const std::optional<FullPosition>& set_up) {
  game.initial_fen = set_up ? FormatFullFen(*set_up, 1) : "";
  SetStartPosition();
  game.game_over = false;
  game.moves_only_recorded = {};
  game.opponent_clock_start = ReadCentiseconds();
  ClearHistory();
  if (shared.side_to_move == kBlack) WriteHistory(0, kPass);
}

void ReplayGame(int half_moves) {
  SetStartPosition();
  // A start with black to move already counts the first pass, which may have been taken back.
  const bool begins_with_pass = half_moves > 0 && ReadHistory(0) == kPass;
  if (shared.side_to_move == kBlack && !begins_with_pass && !ChangeSideToMove()) return;
  while (HalfMovesPlayed() < half_moves) {
    const std::optional<std::string> word = ReadHistory(HalfMovesPlayed());
    if (word ? !ReplayWord(*word) : !PassOverUnplayedMoves(half_moves)) return;
  }
}

int LowestMoveNumber() {
  const std::optional<int> last = LastRecordedHalfMoveBefore(HalfMovesPlayed());
  // At move m the first 2m - w - 1 half-moves have been played, and the last one recorded must be among them.
  return last ? (*last + shared.side_to_move + 1) / 2 + 1 : 1;
}

bool RenumberGame(int move_number) {
  if (move_number < LowestMoveNumber()) return false;
  const int from = HalfMovesPlayed();
  shared.move_number = move_number;
  if (HalfMovesPlayed() != from) EraseHistoryFrom(std::min(from, HalfMovesPlayed()));
  return true;
}

int HalfMovesBefore(int count) {
  // The pass with which a start with black to move begins is part of the start, unless "white" has taken it back.
  const int first = StartPosition().wtm == kBlack && ReadHistory(0) == kPass ? 1 : 0;
  int half_moves = HalfMovesPlayed();
  for (int taken = 0; taken < count; ++taken) {
    const std::optional<int> before = LastRecordedHalfMoveBefore(half_moves);
    if (!before || *before < first) break;
    half_moves = *before;
  }
  return half_moves;
}

void ResetGame(int half_moves) {
  ForgetGameEnd();
  ReplayGame(half_moves);
  AimAtNextTimeControl();
}

void TakeBackUnplayedMove(int half_move) {
  // The replay passes over the half-moves that a set-up's move number left unplayed up to the move's word, as "undo"
  // does, so it goes back before the word is dropped.
  ReplayGame(half_move);
  std::vector<std::pair<int, std::string>> kept;
  for (std::optional<int> played = NextRecordedHalfMove(0); played && *played < half_move;
       played = NextRecordedHalfMove(*played + 1)) {
    kept.emplace_back(*played, *ReadHistory(*played));
  }
  ClearHistory();
  for (const auto& [played, word] : kept) WriteHistory(played, word);
  ForgetExpectations();
}

void AimAtNextTimeControl() {
  shared.moves_out_of_book = 0;
  shared.moves_to_control = shared.primary_moves - shared.move_number + 1;
  game.moves_only_recorded = {};
  PassControlsReached();
  Print("NOTICE: %d moves to next time control\n", shared.moves_to_control);
}

void CountRecordedMovesToControl() {
  shared.moves_to_control -= std::exchange(game.moves_only_recorded, {})[shared.side_to_move];
  PassControlsReached();
}

void SetLastingTag(std::string PgnTags::*tag, const std::string& value) {
  game.tags.*tag = game.lasting_tags.*tag = value;
}

void SaveOpponentSettings() {
  std::ranges::transform(kOpponentSettings, saved_opponent_settings.begin(),
                         [](const int* setting) { return *setting; });
}

void StartNewGame() {
  LearnFromUnfinishedGame();
  GreetNewGame();
  ForgetBookMoves();
  ForgetSearches();
  ForgetOffers();
  RestoreOpponentSettings();

  if (game.game_has_moves) {
    CloseGameFiles();
    OpenGameFilesOrExit();
  }
  game = {.tags = game.lasting_tags, .lasting_tags = game.lasting_tags};
  game.tags.pgn_result = "*";
  BeginGame(kNormalStart);
  shared.moves_out_of_book = 0;
  shared.own_time_left = shared.opponent_time_left = shared.primary_time;
  shared.moves_to_control = shared.primary_moves;
}

void OpenGameFilesOrExit() {
  if (OpenGameFiles()) return;
  Print("ERROR, unable to open game history file, exiting\n");
  Terminate(EXIT_FAILURE);
}

void ShutDown() {
  LearnFromUnfinishedGame();
  CloseBooks();
  Terminate(EXIT_SUCCESS);
}

}  // namespace pellik
