#include "driver/game/record.h"

#include <span>
#include <utility>
#include <vector>

#include "driver/console/command.h"
#include "driver/console/game_files.h"
#include "driver/console/input.h"
#include "driver/game/game.h"
#include "driver/game/setup.h"
#include "engine/board/fen.h"
#include "engine/moves/notation.h"
#include "engine/state/output.h"
#include "platform/clock.h"

namespace pellik {
namespace {

struct PlayedHalfMove {
  int half_move;  // even for White's, so that its move number is half_move / 2 + 1
  std::string word;
};

int MoveNumberOf(int half_move) { return half_move / 2 + 1; }

// The half-moves played, with their words. There are none where "mn" moved the game on.
std::vector<PlayedHalfMove> PlayedHalfMoves() {
  std::vector<PlayedHalfMove> played;
  for (std::optional<int> half_move = NextRecordedHalfMove(0); half_move && *half_move < HalfMovesPlayed();
       half_move = NextRecordedHalfMove(*half_move + 1)) {
    played.push_back({*half_move, *ReadHistory(*half_move)});
  }
  return played;
}

// A game that Black began starts with a pass, which no other program would read as a move.
std::span<const PlayedHalfMove> WrittenHalfMoves(const std::vector<PlayedHalfMove>& played) {
  const bool black_began = !played.empty() && played.front().half_move == 0 && played.front().word == kPass;
  return std::span(played).subspan(black_began ? 1 : 0);
}

// The FEN of the position in which the written moves start, with their side to move and their move number; nothing for
// the normal start.
std::string FormatFirstPosition(std::span<const PlayedHalfMove> written) {
  const int first = written.empty() ? HalfMovesPlayed() : written.front().half_move;
  const Side side = first % 2 == 0 ? kWhite : kBlack;
  if (game.initial_fen.empty() && side == kWhite && first == 0) return "";
  FullPosition full = StartPosition();
  if (full.wtm != side) {
    full.wtm = side;
    full.state.ep_square = kNoEnPassant;  // as a pass leaves it
  }
  return FormatFullFen(full, MoveNumberOf(first));
}

std::string FormatMoveText(std::span<const PlayedHalfMove> written) {
  constexpr std::size_t kFullLine = 60;
  std::string text;
  std::string line;
  int next = -1;  // the half-move that follows the last one written
  for (const auto& [half_move, word] : written) {
    if (half_move % 2 == 0) {
      line += Format("%d. ", MoveNumberOf(half_move));
    } else if (half_move != next) {
      line += Format("%d... ", MoveNumberOf(half_move));
    }
    line += word + " ";
    if (line.size() >= kFullLine) text += std::exchange(line, {}) + "\n";
    next = half_move + 1;
  }
  return text + line;
}

void EchoMove(const std::string& word) {
  constexpr int kMovesToALine = 8;
  const bool ends_line = shared.side_to_move == kBlack && shared.move_number % kMovesToALine == 0;
  Print("%s %s", word.c_str(), ends_line ? "\n" : "");
}

// The game goes on from the tag's position under the tag's move number.
void SetUpFenTag(const std::string& fen) {
  const Words words = SplitTokens(fen, kKeepSlashes);
  constexpr std::size_t kMoveNumberField = 5;
  if (LoadFen(words) && words.size() > kMoveNumberField) {
    RenumberGame(std::clamp(ParseInt(words[kMoveNumberField]), 1, kLastMoveNumber));
  }
}

// False when the move cannot be played.
bool MakePgnMove(const PgnReader& reader, File* file, const std::string& token) {
  const std::optional<Move> move = PlayablePgnMove(reader, token);
  if (!move) return false;
  if (file != nullptr) EchoMove(*move ? FormatSan(GamePosition(), *move) : std::string(kPass));
  if (*move) {
    MakeGameMove(*move);
  } else {
    MakeGamePass();
  }
  return true;
}

}  // namespace

std::optional<Move> PlayablePgnMove(const PgnReader& reader, const std::string& token) {
  const bool is_pass = IsNullMove(token);
  const Move move = is_pass ? kNoMove : ParsePgnMove(GamePosition(), token);
  if (is_pass ? !IsInCheck(GamePosition()) : move != kNoMove) return move;
  ReportIllegalMove(reader, shared.move_number, token);
  return std::nullopt;
}

std::string FormatHistory() {
  std::string text = "    white       black\n";
  int next = 0;  // the half-move that follows the last one listed
  for (const auto& [half_move, word] : PlayedHalfMoves()) {
    if (half_move != next && next % 2 == 1) text += "\n";  // White's move ends a line when the number moved on
    if (half_move % 2 == 0) text += Format("%3d", MoveNumberOf(half_move));
    if (half_move % 2 == 1 && half_move != next) text += Format("%3d  %-10s", MoveNumberOf(half_move), "...");
    text += Format("  %-10s%s", word.c_str(), half_move % 2 == 0 ? "" : "\n");
    next = half_move + 1;
  }
  return next % 2 == 0 ? text : text + "  ...\n";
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
  const std::vector<PlayedHalfMove> played = PlayedHalfMoves();
  const std::span<const PlayedHalfMove> written = WrittenHalfMoves(played);
  const std::string fen = FormatFirstPosition(written);
  const std::string set_up = fen.empty() ? "" : Format("[FEN \"%s\"]\n[SetUp \"1\"]\n", fen.c_str());
  return FormatTags() + set_up + "\n" + FormatMoveText(written) + game.tags.pgn_result + "\n";
}

void ReadPgnMoves(File* file) {
  PgnReader reader([=] { return file != nullptr ? ReadFileLine(*file) : ReadLine(); }, game.tags);
  bool has_move_text = false;
  bool has_game_ended = false;  // at a move that could not be played; the next game begins at its tags
  while (true) {
    if (file == nullptr) Print("read.%s", MoveLabel().c_str());
    const PgnToken token = reader.ReadPgnToken();
    if (token.kind == PgnToken::kEnd) break;
    if (token.IsTag()) has_game_ended = false;
    if (token.kind == PgnToken::kFen) SetUpFenTag(token.text);
    if (token.kind != PgnToken::kMove) continue;
    has_move_text = true;
    if (token.text == "exit") break;
    if (!has_game_ended && IsMeantAsMove(token.text)) has_game_ended = !MakePgnMove(reader, file, token.text);
  }
  if (!has_move_text) return;
  AimAtNextTimeControl();
  if (file != nullptr) Print("\n");
}

}  // namespace pellik
