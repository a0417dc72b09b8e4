#include "book/pgn_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/board/fen.h"
#include "engine/board/words.h"
#include "engine/moves/notation.h"
#include "engine/state/output.h"
#include "engine/state/shared_block.h"

namespace pellik {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kMaxCommentLines = 100;
constexpr std::size_t kMaxSuggestionLength = 64;
constexpr std::string_view kPlay = "play";

// What a character is to the scanning of a line, looked up since every character of a collection is asked.
enum CharacterClass : std::uint8_t { kBlank = 1, kBracket = 2, kEndsMove = 4 };

constexpr std::array<std::uint8_t, 256> kCharacterClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  const auto add = [&](std::string_view letters, int character_class) {
    for (const char letter : letters) classes[static_cast<unsigned char>(letter)] |= character_class;
  };
  add(" \t\n\v\f\r", kBlank | kEndsMove);
  // A zero byte, which some programs leave in their files, parts words as a blank does.
  classes['\0'] |= kBlank | kEndsMove;
  add("(){}[]", kBracket);
  // "*" is a result, also where it is written against the last move.
  add("({$;*", kEndsMove);
  return classes;
}();

bool HasClass(char letter, int character_class) {
  return (kCharacterClasses[static_cast<unsigned char>(letter)] & character_class) != 0;
}

bool IsBlank(char letter) { return HasClass(letter, kBlank); }
bool IsLetter(char letter) { return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'); }
bool IsDigit(char letter) { return letter >= '0' && letter <= '9'; }
bool IsOfMoveNumber(char letter) { return IsDigit(letter) || letter == '.'; }
bool IsOfResult(char letter) { return IsOfMoveNumber(letter) || letter == '/' || letter == '-'; }

bool OpensComment(char letter) { return letter == '{' || letter == '('; }
bool EndsMove(char letter) { return HasClass(letter, kEndsMove); }
bool IsBracket(char letter) { return HasClass(letter, kBracket); }
bool EndsCommentWord(char letter) { return HasClass(letter, kBlank | kBracket); }

// The zeros of "0-0" and "12.0-0" are castling.
template <bool is_of_prefix(char)>
std::string_view WithoutPrefix(std::string_view word) {
  for (bool is_in_number = false; !word.empty() && is_of_prefix(word.front()); word.remove_prefix(1)) {
    if (!is_in_number && word.starts_with("0-0")) break;
    is_in_number = word.front() != '.';
  }
  return word;
}

bool BeginsLikeMove(std::string_view word) { return !word.empty() && (IsLetter(word[0]) || word.starts_with("0-0")); }

// Asked of every word of a game, so quick.
bool IsResult(std::string_view word) {
  if (word.empty() || (word[0] != '1' && word[0] != '0' && word[0] != '*')) return false;
  return word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*";
}

// The words that stand between moves and are none: evaluation symbols such as "+/-", "=" or "!?", any other word of
// symbols alone, the novelty mark "N", and "e.p." or "ep" after a capture. The null move "--" is a move.
bool IsNoMove(std::string_view word) {
  if (word.size() <= 4 && (word == "N" || word == "e.p." || word == "ep")) return true;
  return word != "--" && std::ranges::none_of(word, [](char letter) { return IsLetter(letter) || IsDigit(letter); });
}

bool IsMoveCandidate(std::string_view word) {
  return (BeginsLikeMove(word) || word.find('-') != kNowhere) && !IsNoMove(word);
}

// The brackets that stand open. Inside braces, the other kinds are only text.
struct Nesting {
  int braces = 0;
  int parentheses = 0;
  int squares = 0;

  void Count(char bracket) {
    const auto count = [=](int& depth, char opens, char closes) {
      if (bracket == opens) ++depth;
      if (bracket == closes && depth > 0) --depth;
    };
    count(braces, '{', '}');
    if (braces > 0) return;
    count(parentheses, '(', ')');
    count(squares, '[', ']');
  }

  bool IsOpen() const { return braces + parentheses + squares > 0; }
};

struct TagText {
  std::string_view name;
  std::string value;
  std::size_t length;  // up to its "]", or all that was given
};

// The value between the quotes, with the escapes \" and \\ undone. A line that was written without escapes may
// end its value in a backslash: where no quote closes the value as escaped, the first quote after it does.
std::optional<std::string> FindTagValue(std::string_view text, std::size_t& end) {
  const std::size_t opening = text.find('"');
  if (opening == kNowhere) return std::nullopt;
  std::string value;
  for (std::size_t at = opening + 1; at < text.size();) {
    std::size_t mark = at;
    while (mark < text.size() && text[mark] != '"' && text[mark] != '\\') ++mark;
    value.append(text.substr(at, mark - at));
    if (mark < text.size() && text[mark] == '"') {
      end = mark + 1;
      return value;
    }
    const bool escapes = mark + 1 < text.size() && (text[mark + 1] == '"' || text[mark + 1] == '\\');
    if (mark < text.size()) value += text[escapes ? mark + 1 : mark];
    at = mark + (escapes ? 2 : 1);
  }
  const std::size_t closing = text.find('"', opening + 1);
  if (closing == kNowhere) return std::nullopt;
  end = closing + 1;
  return std::string(text.substr(opening + 1, closing - opening - 1));
}

// The first tag of the text. Without a quoted value it is no tag, and takes all the text.
std::optional<TagText> FindTag(std::string_view text) {
  std::size_t end = 0;
  std::optional<std::string> value = FindTagValue(text, end);
  if (!value) return std::nullopt;
  // The name is the first word before the value.
  constexpr std::string_view kBeforeName = "[ \t";
  std::string_view name = text.substr(0, text.find('"'));
  name.remove_prefix(std::min(name.find_first_not_of(kBeforeName), name.size()));
  name = name.substr(0, name.find_first_of(kBeforeName));
  const std::size_t closing = text.find(']', end);
  return TagText{name, std::move(*value), closing == kNowhere ? text.size() : closing + 1};
}

}  // namespace

PgnReader::PgnReader(LineSource source, PgnTags& tags)
    : source_([source = std::move(source)](std::string& line) {
        std::optional<std::string> next = source();
        if (next) line = std::move(*next);
        return next.has_value();
      }),
      tags_(tags),
      default_tags_(tags) {}

// The line keeps its memory from one line to the next.
PgnReader::PgnReader(File& file, PgnTags& tags)
    : source_([&file](std::string& line) { return file.ReadLine(line); }), tags_(tags), default_tags_(tags) {}

PgnToken PgnReader::ReadPgnToken(Suggestions suggestions) {
  while (SkipToWord()) {
    if (is_tag_line_) return TakeTag();
    if (line_[cursor_] == ';') {
      cursor_ = line_.size();
    } else if (OpensComment(line_[cursor_])) {
      std::string suggestion = TakeComment(suggestions);
      if (suggestions == Suggestions::kSkip || suggestion.empty() || has_ended_) continue;
      return {PgnToken::kSuggestion, std::move(suggestion)};
    } else if (const std::string_view word = TakeWord<EndsMove>(); IsResult(word)) {
      has_result_ = game_count_ > 0;
      // The result of a game without a Result tag is where its moves end.
      if (has_result_ && !has_result_tag_) tags_.pgn_result = word;
      // The next game's tags may follow on the same line.
      is_tag_line_ = SkipBlanks() && line_[cursor_] == '[';
      return {PgnToken::kResult, std::string(word)};
    } else {
      if (game_count_ == 0 || has_result_) BeginGame();
      has_moves_ = true;
      // Most words are moves without their numbers.
      const std::string_view move = IsLetter(word[0]) ? word : WithoutPrefix<IsOfMoveNumber>(word);
      if (!IsMoveCandidate(move)) continue;
      return {PgnToken::kMove, std::string(move), is_weighed_line_ && IsCommentNext() ? FindPlayWeight() : 0};
    }
  }
  return {};
}

bool PgnReader::ReadLine() {
  has_ended_ = has_ended_ || !source_(line_);
  if (has_ended_) {
    cursor_ = line_.size();
    return false;
  }
  ++line_number_;
  is_weighed_line_ = line_.find('}') != kNowhere && line_.find(kPlay) != kNowhere;
  // Files that have been joined together have the mark in their middle too.
  cursor_ = line_.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  // A line that begins with the escape mark is meant for other programs, and passed over whole.
  if (Rest().starts_with('%')) cursor_ = line_.size();
  is_tag_line_ = SkipBlanks() && line_[cursor_] == '[';
  return true;
}

// False when the line is used up.
bool PgnReader::SkipBlanks() {
  while (cursor_ < line_.size() && IsBlank(line_[cursor_])) ++cursor_;
  return cursor_ < line_.size();
}

// False at the end of the text.
bool PgnReader::SkipToWord() {
  while (!SkipBlanks()) {
    if (!ReadLine()) return false;
  }
  return true;
}

// At least one character.
template <bool ends_word(char)>
std::string_view PgnReader::TakeWord() {
  const std::size_t start = cursor_;
  for (++cursor_; cursor_ < line_.size() && !ends_word(line_[cursor_]);) ++cursor_;
  return std::string_view(line_).substr(start, cursor_ - start);
}

PgnToken PgnReader::TakeTag() {
  std::optional<TagText> tag = FindTag(Rest());
  const std::string_view name = tag ? tag->name : "";

  if (game_count_ == 0 || has_moves_ || has_result_ || (has_event_ && name == "Event")) BeginGame();
  has_event_ = has_event_ || name == "Event";
  has_result_tag_ = has_result_tag_ || name == "Result";

  PgnToken token = {PgnToken::kTag, std::string(name)};
  if (name == "FEN") {
    token = {PgnToken::kFen, fen_.emplace(tag->value)};
  } else if (const auto kept = std::ranges::find_if(kPgnTagNames, [&](const auto& row) { return name == row.first; });
             kept != std::end(kPgnTagNames)) {
    tags_.*kept->second = std::move(tag->value);
  }
  cursor_ += tag ? tag->length : Rest().size();
  // Some programs write several tags to a line, and the moves after them.
  is_tag_line_ = SkipBlanks() && line_[cursor_] == '[';
  return token;
}

void PgnReader::BeginGame() {
  tags_ = default_tags_;
  fen_.reset();
  has_moves_ = has_event_ = has_result_ = has_result_tag_ = false;
  ++game_count_;
}

std::string PgnReader::TakeComment(Suggestions suggestions) {
  if (suggestions == Suggestions::kSkip && line_[cursor_] == '{') {
    SkipBraces();
    return {};
  }
  const int first_line = line_number_;
  std::string suggestion;
  Nesting nesting;
  do {
    if (!SkipBlanks()) {
      const CommentLine next = ReadCommentLine(first_line);
      if (next == CommentLine::kEndOfText) break;
      if (next == CommentLine::kTooMany) return suggestion;
      continue;
    }
    if (IsBracket(line_[cursor_])) {
      nesting.Count(line_[cursor_++]);
    } else if (const std::string_view word = TakeWord<EndsCommentWord>();
               suggestions == Suggestions::kReport && suggestion.empty()) {
      if (BeginsLikeMove(WithoutPrefix<IsOfMoveNumber>(word))) suggestion = word.substr(0, kMaxSuggestionLength);
    }
  } while (nesting.IsOpen());
  // A line of a comment may well begin with "[%clk".
  is_tag_line_ = false;
  return suggestion;
}

// A comment that has taken too many lines is reported, and counts as ended; the line read is not part of it.
PgnReader::CommentLine PgnReader::ReadCommentLine(int first_line) {
  if (!ReadLine()) return CommentLine::kEndOfText;
  if (line_number_ - first_line < kMaxCommentLines) return CommentLine::kRead;
  PrintAndLog(kAlways, "ERROR.  comment spans over 100 lines, starting at line %d\n", first_line);
  return CommentLine::kTooMany;
}

bool PgnReader::IsCommentNext() const {
  std::size_t next = cursor_;
  while (next < line_.size() && IsBlank(line_[next])) ++next;
  return next < line_.size() && line_[next] == '{';
}

// A comment in braces whose words are not asked for. Inside braces only braces count, so the comment ends at the brace
// that closes the first, found without a look at the words between.
void PgnReader::SkipBraces() {
  const int first_line = line_number_;
  for (int braces = 0;;) {
    std::size_t brace = cursor_;
    while (brace < line_.size() && line_[brace] != '{' && line_[brace] != '}') ++brace;
    if (brace == line_.size()) {
      const CommentLine next = ReadCommentLine(first_line);
      if (next == CommentLine::kEndOfText) break;
      if (next == CommentLine::kTooMany) return;
      continue;
    }
    cursor_ = brace + 1;
    braces += line_[brace] == '{' ? 1 : -1;
    if (braces == 0) break;
  }
  is_tag_line_ = false;
}

int PgnReader::FindPlayWeight() const {
  const std::string_view rest = Rest();
  const std::size_t play = rest.find(kPlay);
  return play == kNowhere ? 0 : ParseInt(rest.substr(play + kPlay.size()));
}

std::string EscapeTagValue(std::string_view value) {
  std::string text;
  for (const char letter : value) {
    if (letter == '"' || letter == '\\') text += '\\';
    text += letter;
  }
  return text;
}

Move ParsePgnMove(const FullPosition& full, std::string_view token) {
  const std::string_view text = WithoutPrefix<IsOfResult>(token);
  return BeginsLikeMove(text) ? ParseMoveSilently(full, text) : kNoMove;
}

bool IsNullMove(std::string_view token) {
  if (token.empty() || (token[0] != '-' && token[0] != 'Z' && token[0] != 'p')) return false;  // asked of every move
  return token == "--" || token == "Z0" || token == "pass";
}

bool IsMeantAsMove(std::string_view token) {
  return IsNullMove(token) || (!WithoutPrefix<IsOfResult>(token).empty() && !HasText(token, "*"));
}

PgnPlay PlayPgnToken(const FullPosition& full, std::string_view token) {
  if (IsNullMove(token)) return {IsInCheck(full) ? PgnPlay::kIllegal : PgnPlay::kNullMove};
  if (const Move move = ParsePgnMove(full, token)) return {PgnPlay::kMove, move};
  return {IsMeantAsMove(token) ? PgnPlay::kIllegal : PgnPlay::kSkip};
}

void ReportIllegalMove(const PgnReader& reader, int move_number, const std::string& token) {
  PrintAndLog(kAlways, "ERROR!  move %d: %s is illegal (line %d)\n", move_number, token.c_str(), reader.line_number());
}

std::optional<GameStart> FindStartPosition(const PgnReader& reader) {
  return FindStartPosition(reader.fen(), reader.line_number());
}

std::optional<GameStart> FindStartPosition(const std::optional<std::string>& fen, int line_number) {
  if (!fen) return GameStart{InitialPosition()};
  const FenReading reading = ParseFen(*fen);
  if (!reading.position) {
    PrintAndLog(kAlways, "ERROR!  FEN tag is illegal (game at line %d)\n%s%s", line_number, reading.text_faults.c_str(),
                reading.position_faults.c_str());
    return std::nullopt;
  }
  // The sixth field, where there is one; a game may start at any move, but no later than the last one allowed.
  constexpr std::size_t kMoveNumberField = 5;
  const Words fields = SplitTokens(*fen, " \t");
  const int move_number = fields.size() > kMoveNumberField ? ParseInt(fields[kMoveNumberField]) : 1;
  return GameStart{*reading.position, std::clamp(move_number, 1, kLastMoveNumber)};
}

}  // namespace pellik
