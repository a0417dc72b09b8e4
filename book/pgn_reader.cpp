#include "book/pgn_reader.h"

#include <array>
#include <utility>

#include "engine/board/fen.h"
#include "engine/board/words.h"
#include "engine/moves/notation.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

constexpr std::size_t kNowhere = std::string_view::npos;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kMaxCommentLines = 100;
constexpr std::size_t kMaxSuggestionLength = 64;

// What a character is to the scanning of a line, looked up since every character of a collection is asked.
enum CharacterClass : std::uint8_t { kBlank = 1, kBracket = 2, kEndsMove = 4 };

constexpr std::array<std::uint8_t, 256> kCharacterClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  const auto add = [&](std::string_view letters, int character_class) {
    for (const char letter : letters) classes[static_cast<unsigned char>(letter)] |= character_class;
  };
  add(" \t\n\v\f\r", kBlank | kEndsMove);
  add("(){}[]", kBracket);
  add("({$;", kEndsMove);
  return classes;
}();

bool HasClass(char letter, int character_class) {
  return (kCharacterClasses[static_cast<unsigned char>(letter)] & character_class) != 0;
}

bool IsBlank(char letter) { return HasClass(letter, kBlank); }
bool IsLetter(char letter) { return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'); }
bool IsOfMoveNumber(char letter) { return (letter >= '0' && letter <= '9') || letter == '.'; }
bool IsOfResult(char letter) { return IsOfMoveNumber(letter) || letter == '/' || letter == '-'; }

bool OpensComment(char letter) { return letter == '{' || letter == '('; }
bool EndsMove(char letter) { return HasClass(letter, kEndsMove); }
bool IsBracket(char letter) { return HasClass(letter, kBracket); }
bool EndsCommentWord(char letter) { return HasClass(letter, kBlank | kBracket); }

// The zeros of "0-0" and "12.0-0" are castling.
std::string_view WithoutPrefix(std::string_view word, bool (*is_of_prefix)(char)) {
  for (bool is_in_number = false; !word.empty() && is_of_prefix(word.front()); word.remove_prefix(1)) {
    if (!is_in_number && word.starts_with("0-0")) break;
    is_in_number = word.front() != '.';
  }
  return word;
}

bool BeginsLikeMove(std::string_view word) { return !word.empty() && (IsLetter(word[0]) || word.starts_with("0-0")); }

// "e.p." after a capture, like a lone "+", is no move of its own.
bool IsMoveCandidate(std::string_view word) { return (BeginsLikeMove(word) || HasText(word, "-")) && word != "e.p."; }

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

// A quote behind a backslash belongs to the value, unless no other follows.
std::optional<std::string_view> FindTagValue(std::string_view line) {
  const std::size_t opening = line.find('"');
  if (opening == kNowhere) return std::nullopt;
  line.remove_prefix(opening + 1);
  std::size_t closing = line.find('"');
  if (closing == kNowhere) return std::nullopt;
  while (line.substr(0, closing).ends_with('\\') && line.find('"', closing + 1) != kNowhere) {
    closing = line.find('"', closing + 1);
  }
  return line.substr(0, closing);
}

std::string FindTagName(std::string_view line) {
  const Words words = SplitTokens(line.substr(0, line.find('"')), "[ \t");
  return words.empty() ? "" : words.front();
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
      std::string suggestion = TakeComment();
      if (suggestions == Suggestions::kSkip || suggestion.empty() || has_ended_) continue;
      return {PgnToken::kSuggestion, std::move(suggestion)};
    } else {
      has_moves_ = true;
      const std::string_view word = WithoutPrefix(TakeWord<EndsMove>(), IsOfMoveNumber);
      if (IsMoveCandidate(word)) return {PgnToken::kMove, std::string(word), FindPlayWeight()};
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
  const std::string_view rest = Rest();
  const std::size_t length = std::find_if(rest.begin() + 1, rest.end(), ends_word) - rest.begin();
  cursor_ += length;
  return rest.substr(0, length);
}

PgnToken PgnReader::TakeTag() {
  const std::optional<std::string_view> value = FindTagValue(Rest());
  const std::string name = value ? FindTagName(Rest()) : "";
  cursor_ = line_.size();

  if (has_moves_ || (has_event_ && name == "Event")) {
    tags_ = default_tags_;
    fen_.reset();
    has_moves_ = has_event_ = false;
  }
  has_event_ = has_event_ || name == "Event";

  if (name == "FEN") return {PgnToken::kFen, fen_.emplace(*value)};
  for (const auto& [kept_name, text] : kPgnTagNames) {
    if (name == kept_name) tags_.*text = *value;
  }
  return {PgnToken::kTag, name};
}

// Or a variation. Answers the move that it suggests, if any.
std::string PgnReader::TakeComment() {
  const int first_line = line_number_;
  std::string suggestion;
  Nesting nesting;
  do {
    if (!SkipBlanks()) {
      if (!ReadLine()) break;
      if (line_number_ - first_line < kMaxCommentLines) continue;
      PrintAndLog(kAlways, "ERROR.  comment spans over 100 lines, starting at line %d\n", first_line);
      return suggestion;
    }
    if (IsBracket(line_[cursor_])) {
      nesting.Count(line_[cursor_++]);
    } else if (const std::string_view word = TakeWord<EndsCommentWord>(); suggestion.empty()) {
      if (BeginsLikeMove(WithoutPrefix(word, IsOfMoveNumber))) suggestion = word.substr(0, kMaxSuggestionLength);
    }
  } while (nesting.IsOpen());
  // A line of a comment may well begin with "[%clk".
  is_tag_line_ = false;
  return suggestion;
}

int PgnReader::FindPlayWeight() const {
  constexpr std::string_view kPlay = "play";
  const std::string_view rest = Rest();
  const auto next = std::ranges::find_if_not(rest, IsBlank);
  if (next == rest.end() || *next != '{' || !HasText(line_, "}")) return 0;
  const std::size_t play = rest.find(kPlay);
  return play == kNowhere ? 0 : ParseInt(rest.substr(play + kPlay.size()));
}

Move ParsePgnMove(const FullPosition& full, std::string_view token) {
  const std::string_view text = WithoutPrefix(token, IsOfResult);
  return BeginsLikeMove(text) ? ParseMoveSilently(full, text) : kNoMove;
}

bool IsNullMove(std::string_view token) { return token == "--" || token == "Z0" || token == "pass"; }

bool IsMeantAsMove(std::string_view token) {
  return IsNullMove(token) || (!WithoutPrefix(token, IsOfResult).empty() && !HasText(token, "*"));
}

void ReportIllegalMove(const PgnReader& reader, int move_number, const std::string& token) {
  PrintAndLog(kAlways, "ERROR!  move %d: %s is illegal (line %d)\n", move_number, token.c_str(), reader.line_number());
}

std::optional<FullPosition> FindStartPosition(const PgnReader& reader) {
  if (!reader.fen()) return InitialPosition();
  const FenReading reading = ParseFen(*reader.fen());
  if (!reading.position) {
    PrintAndLog(kAlways, "ERROR!  FEN tag is illegal (game at line %d)\n%s%s", reader.line_number(),
                reading.text_faults.c_str(), reading.position_faults.c_str());
  }
  return reading.position;
}

}  // namespace pellik
