#include "driver/game/record.h"

#include <utility>

#include "driver/console/command.h"
#include "driver/console/game_files.h"
#include "driver/console/input.h"
#include "driver/game/game.h"
#include "driver/game/setup.h"
#include "engine/moves/notation.h"
#include "engine/state/output.h"
#include "platform/clock.h"

namespace pellik {
namespace {

// The words of the half-moves played, as far as the history has them.
Words PlayedWords() {
  Words words;
  for (int half_move = 0; half_move < HalfMovesPlayed(); ++half_move) {
    const std::optional<std::string> word = ReadHistory(half_move);
    if (!word) break;
    words.push_back(*word);
  }
  return words;
}

std::string FormatMoveText(const Words& words, bool black_began) {
  constexpr std::size_t kFullLine = 60;
  std::string text;
  std::string line = black_began && words.size() > 1 ? "1... " : "";
  for (std::size_t index = black_began ? 1 : 0; index < words.size(); ++index) {
    if (index % 2 == 0) line += Format("%zu. ", index / 2 + 1);
    line += words[index] + " ";
    if (line.size() >= kFullLine) text += std::exchange(line, {}) + "\n";
  }
  return text + line;
}

void EchoMove(Move move) {
  constexpr int kMovesToALine = 8;
  const bool ends_line = shared.side_to_move == kBlack && shared.move_number % kMovesToALine == 0;
  Print("%s %s", FormatSan(GamePosition(), move).c_str(), ends_line ? "\n" : "");
}

}  // namespace

std::string FormatHistory() {
  std::string text = "    white       black\n";
  const Words words = PlayedWords();
  for (std::size_t index = 0; index < words.size(); ++index) {
    if (index % 2 == 0) text += Format("%3zu", index / 2 + 1);
    text += Format("  %-10s%s", words[index].c_str(), index % 2 == 0 ? "" : "\n");
  }
  return words.size() % 2 == 0 ? text : text + "  ...\n";
}

std::string FormatTags() {
  const PgnTags& tags = game.tags;
  const Date today = ReadLocalDate();
  const std::pair<const char*, std::string> lines[] = {
      {"Event", tags.pgn_event},
      {"Site", tags.pgn_site},
      {"Date", Format("%4d.%02d.%02d", today.year, today.month, today.day)},
      {"Round", tags.pgn_round},
      {"White", tags.pgn_white},
      {"WhiteElo", tags.pgn_white_elo},
      {"Black", tags.pgn_black},
      {"BlackElo", tags.pgn_black_elo},
      {"Result", tags.pgn_result}};
  std::string text;
  for (const auto& [name, value] : lines) text += Format("[%s \"%s\"]\n", name, value.c_str());
  return text;
}

std::string FormatPgn() {
  const Words words = PlayedWords();
  const bool black_began = !words.empty() && words.front() == kPass;
  std::string fen = game.initial_fen;
  if (fen.empty() && black_began) fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";
  const std::string set_up = fen.empty() ? "" : Format("[FEN \"%s\"]\n[SetUp \"1\"]\n", fen.c_str());
  return FormatTags() + set_up + "\n" + FormatMoveText(words, black_began) + game.tags.pgn_result + "\n";
}

void ReadPgnMoves(File* file) {
  PgnReader reader([=] { return file != nullptr ? file->ReadLine() : ReadLine(); }, game.tags);
  bool has_move_text = false;
  while (true) {
    if (file == nullptr) Print("read.%s", MoveLabel().c_str());
    const PgnToken token = reader.ReadPgnToken();
    if (token.kind == PgnToken::kEnd) break;
    if (token.kind == PgnToken::kFen) LoadFen(SplitTokens(token.text, kKeepSlashes));
    if (token.kind != PgnToken::kMove) continue;
    has_move_text = true;
    if (token.text == "exit") break;
    if (const Move move = ParsePgnMove(GamePosition(), token.text)) {
      if (file != nullptr) EchoMove(move);
      MakeGameMove(move);
    }
  }
  if (!has_move_text) return;
  AimAtNextTimeControl();
  if (file != nullptr) Print("\n");
}

}  // namespace pellik
