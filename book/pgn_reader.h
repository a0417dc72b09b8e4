// Takes a PGN text apart into tags and moves. It knows nothing of the board: the caller follows the game.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/board/move.h"
#include "engine/board/position.h"
#include "engine/state/number_text.h"
#include "platform/file.h"

namespace pellik {

struct PgnTags {
  std::string pgn_event = "?";
  std::string pgn_site = "?";
  std::string pgn_date = "????.??.??";
  std::string pgn_round = "?";
  std::string pgn_white = "unknown";
  std::string pgn_white_elo;
  std::string pgn_black = std::string("Pellik ") + kVersion;
  std::string pgn_black_elo;
  std::string pgn_result = "*";
};

// In the order in which they are written.
inline constexpr std::pair<const char*, std::string PgnTags::*> kPgnTagNames[] = {
    {"Event", &PgnTags::pgn_event}, {"Site", &PgnTags::pgn_site},          {"Date", &PgnTags::pgn_date},
    {"Round", &PgnTags::pgn_round}, {"White", &PgnTags::pgn_white},        {"WhiteElo", &PgnTags::pgn_white_elo},
    {"Black", &PgnTags::pgn_black}, {"BlackElo", &PgnTags::pgn_black_elo}, {"Result", &PgnTags::pgn_result},
};

struct PgnToken {
  enum Kind {
    kTag,         // the text is its name
    kFen,         // the text is the position, for the caller to set up
    kMove,        // without its number; may also be a stray word
    kResult,      // "1-0", "0-1", "1/2-1/2" or "*", which ends the game's moves
    kSuggestion,  // the first word of a comment or variation that could be a move
    kEnd,
  };

  Kind kind = kEnd;
  std::string text{};
  int play_weight = 0;  // of a move followed by "{play 70}"

  bool IsTag() const { return kind == kTag || kind == kFen; }
};

enum class Suggestions { kSkip, kReport };

class PgnReader {
 public:
  // Answers the next line without its line end, or nothing at the end of the text.
  using LineSource = std::function<std::optional<std::string>()>;

  // The reader fills `tags`. Those that a game lacks have the values that they have now, never an earlier game's.
  PgnReader(LineSource source, PgnTags& tags);
  PgnReader(File& file, PgnTags& tags);

  // Takes no more lines than it needs for the token.
  PgnToken ReadPgnToken(Suggestions suggestions = Suggestions::kSkip);

  // The FEN tag of the game being read.
  const std::optional<std::string>& fen() const { return fen_; }
  int line_number() const { return line_number_; }
  // The games begun so far. A game begins at its first tag, or at its first move where the last game ended at its
  // result; it ends at its result or at the next game's tags.
  int game_count() const { return game_count_; }

 private:
  bool ReadLine();
  bool SkipBlanks();
  bool SkipToWord();
  std::string_view Rest() const { return std::string_view(line_).substr(cursor_); }
  template <bool ends_word(char)>
  std::string_view TakeWord();
  PgnToken TakeTag();
  // Or a variation. Answers the move that it suggests, if suggestions are asked for.
  std::string TakeComment(Suggestions suggestions);
  void SkipBraces();
  enum class CommentLine { kRead, kEndOfText, kTooMany };
  // The next line of a comment that began at `first_line`.
  CommentLine ReadCommentLine(int first_line);
  bool IsCommentNext() const;
  // Of the move just taken, when a comment follows it.
  int FindPlayWeight() const;
  void BeginGame();

  std::function<bool(std::string& line)> source_;  // false at the end of the text
  PgnTags& tags_;
  PgnTags default_tags_;
  std::optional<std::string> fen_;
  std::string line_;
  std::size_t cursor_ = 0;
  int line_number_ = 0;
  bool has_ended_ = false;
  bool is_tag_line_ = false;
  bool is_weighed_line_ = false;  // it has a comment that may give a play weight
  int game_count_ = 0;
  bool has_event_ = false;  // these three tell where the next game begins
  bool has_moves_ = false;
  bool has_result_ = false;
  bool has_result_tag_ = false;
};

// The value as a tag holds it between its quotes: each quote and backslash with a backslash before it.
std::string EscapeTagValue(std::string_view value);

// The legal move that a token names, or kNoMove. Says nothing.
Move ParsePgnMove(const FullPosition& full, std::string_view token);

// "--", "Z0", and the word of Pellik's own games: the side to move passes.
bool IsNullMove(std::string_view token);

// A pass as the games that Pellik writes hold it: the null move that other programs read and write too.
inline constexpr std::string_view kNullMoveText = "--";

// Whether a token is meant as a move, a null move included, and not only what is left of a move number.
bool IsMeantAsMove(std::string_view token);

// What a move token of a game does in the game's position.
struct PgnPlay {
  enum Kind {
    kMove,      // the legal `move`
    kNullMove,  // out of check: the side to move passes
    kSkip,      // no move at all, to be passed over
    kIllegal,   // meant as a move and cannot be played: a fault of the game, whose rest would be played wrong
  };

  Kind kind = kSkip;
  Move move = kNoMove;
};

// Marks such as "!?" on the move are ignored. Says nothing.
PgnPlay PlayPgnToken(const FullPosition& full, std::string_view token);

void ReportIllegalMove(const PgnReader& reader, int move_number, const std::string& token);

// Where the game being read begins, and the number of its first move.
struct GameStart {
  FullPosition full;
  int move_number = 1;
};

// A bad FEN tag is reported, and gives nothing.
std::optional<GameStart> FindStartPosition(const PgnReader& reader);
// The same for the FEN tag, if any, of a game that has been read up to `line_number`.
std::optional<GameStart> FindStartPosition(const std::optional<std::string>& fen, int line_number);

}  // namespace pellik
