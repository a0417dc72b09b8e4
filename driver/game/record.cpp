#include "driver/game/record.h"

#include <span>
#include <utility>
#include <vector>

#include "book/pgn_reader.h"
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

// A game that Black began starts with a pass, which its FEN tag stands for by giving Black the move.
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
    line += (word == kPass ? std::string(kNullMoveText) : word) + " ";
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

// The game starts where its FEN tag says, or else from the normal start position, whatever the game before began
// from; "reada" goes on from the game as it stands. False when the FEN tag cannot be set up: the game is refused, and
// the board stays as it was.
bool SetUpGame(const std::optional<std::string>& fen, int line_number, bool continues) {
  if (!fen) {
    if (!continues) StartGameFrom(kNormalStart);
    return true;
  }
  const std::optional<GameStart> start = FindStartPosition(fen, line_number);
  if (!start) return false;
  StartGameFrom(start->full);
  RenumberGame(start->move_number);
  return true;
}

bool SetUpGame(const PgnReader& reader, bool continues) {
  return SetUpGame(reader.fen(), reader.line_number(), continues);
}

// A game of a position alone, as lessons and puzzles are made, is set up once it has ended: at its result, or at the
// next game's tags, by when the reader has begun that game and dropped this one's tags.
struct PositionGame {
  int game = 0;
  std::string fen;
  PgnTags tags;
  int line_number = 0;
};

// False when the move cannot be played.
bool MakePgnMove(const PgnReader& reader, File* file, const std::string& token) {
  const PgnPlay play = PlayPgnToken(GamePosition(), token);
  if (play.kind == PgnPlay::kSkip) return true;
  if (play.kind == PgnPlay::kIllegal) {
    ReportIllegalMove(reader, shared.move_number, token);
    return false;
  }
  const bool is_pass = play.kind == PgnPlay::kNullMove;
  if (file != nullptr) EchoMove(is_pass ? std::string(kPass) : FormatSan(GamePosition(), play.move));
  if (is_pass) {
    MakeGamePass();
  } else {
    MakeGameMove(play.move);
  }
  return true;
}

// After the first game's result: whether anything but "exit" follows.
bool HasMoreGames(PgnReader& reader) {
  const PgnToken token = reader.ReadPgnToken();
  return token.kind != PgnToken::kEnd && !(token.kind == PgnToken::kMove && token.text == "exit");
}

}  // namespace

std::string FormatHistory() {
  std::vector<PlayedHalfMove> played = PlayedHalfMoves();
  // The pass that a start with black to move begins with stands in the list only where black's first move follows it,
  // not where the game begins at a later move.
  const int after_pass = played.size() > 1 ? played[1].half_move : HalfMovesPlayed();
  if (!played.empty() && played.front().half_move == 0 && played.front().word == kPass && after_pass > 1) {
    played.erase(played.begin());
  }
  std::string text = "    white       black\n";
  int next = 0;  // the half-move that follows the last one listed
  for (const auto& [half_move, word] : played) {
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
  // A game read from a file keeps its date.
  const bool is_dated = tags.pgn_date != PgnTags{}.pgn_date;
  const std::pair<const char*, std::string> lines[] = {
      {"Event", tags.pgn_event},
      {"Site", tags.pgn_site},
      {"Date", is_dated ? tags.pgn_date : Format("%4d.%02d.%02d", today.year, today.month, today.day)},
      {"Round", tags.pgn_round},
      {"White", tags.pgn_white},
      {"WhiteElo", tags.pgn_white_elo},
      {"Black", tags.pgn_black},
      {"BlackElo", tags.pgn_black_elo},
      {"Result", tags.pgn_result}};
  std::string text;
  for (const auto& [name, value] : lines) text += Format("[%s \"%s\"]\n", name, EscapeTagValue(value).c_str());
  return text;
}

std::string FormatPgn() {
  const std::vector<PlayedHalfMove> played = PlayedHalfMoves();
  const std::span<const PlayedHalfMove> written = WrittenHalfMoves(played);
  const std::string fen = FormatFirstPosition(written);
  const std::string set_up = fen.empty() ? "" : Format("[FEN \"%s\"]\n[SetUp \"1\"]\n", fen.c_str());
  return FormatTags() + set_up + "\n" + FormatMoveText(written) + game.tags.pgn_result + "\n";
}

void ReadPgnMoves(File* file, bool continues) {
  // What the game lacks is what the commands gave, not what an earlier file did.
  PgnTags tags = game.lasting_tags;
  // The file's lines as they are: a zero byte in one is a blank to the reader, and cuts nothing off.
  PgnReader reader([=] { return file != nullptr ? file->ReadLine() : ReadLine(); }, tags);
  bool has_move_text = false;
  bool has_begun = false;
  int first_game = 0;
  bool is_set_up = false;   // a game whose FEN tag cannot be set up changes nothing, its tags included
  bool is_refused = false;  // its FEN tag, or a move of the file, cannot be played: the rest of the game is passed over
  bool has_more_games = false;
  std::optional<PositionGame> position_game;  // the first game of the file that has a FEN tag, while it has no moves
  while (true) {
    if (file == nullptr) Print("read.%s", MoveLabel().c_str());
    const PgnToken token = reader.ReadPgnToken();
    if (token.kind == PgnToken::kEnd) break;
    if (is_set_up && token.kind == PgnToken::kResult) game.tags.pgn_result = tags.pgn_result;
    // The game played is the first one of a file that has moves or a FEN tag. What is typed is one game, which ends
    // at "exit".
    if (file != nullptr && has_begun && (token.kind == PgnToken::kResult || reader.game_count() > first_game)) {
      has_more_games = reader.game_count() > first_game || HasMoreGames(reader);
      break;
    }
    if (file != nullptr && !has_begun && reader.fen() &&
        (!position_game || position_game->game == reader.game_count())) {
      position_game = {reader.game_count(), *reader.fen(), tags, reader.line_number()};
    }
    if (position_game && (token.kind == PgnToken::kResult || reader.game_count() > position_game->game)) {
      has_begun = true;
      is_set_up = SetUpGame(position_game->fen, position_game->line_number, continues);
      if (is_set_up) game.tags = position_game->tags;
      has_more_games = reader.game_count() > position_game->game || HasMoreGames(reader);
      break;
    }
    if (token.kind != PgnToken::kMove) continue;
    has_move_text = true;
    if (token.text == "exit") break;
    if (!has_begun) {
      has_begun = true;
      first_game = reader.game_count();
      position_game.reset();
      is_set_up = SetUpGame(reader, continues);
      is_refused = !is_set_up;
      if (is_set_up) game.tags = tags;
    }
    // A move mistyped at the keyboard is only reported, and the next one is read.
    if (!is_refused && !MakePgnMove(reader, file, token.text)) is_refused = file != nullptr;
  }
  if (!has_begun && SetUpGame(reader, continues)) game.tags = tags;
  if (has_move_text) AimAtNextTimeControl();
  if (has_more_games) PrintAndLog(kAlways, "NOTICE: only the first game of the file was read.\n");
  if (has_move_text && file != nullptr) Print("\n");
}

}  // namespace pellik
