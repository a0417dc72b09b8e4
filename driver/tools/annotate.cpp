/*
 * Replays the games of a PGN file on the engine's own board and writes them to a new file, with
 * variations where the engine finds more than the margin to gain. The command becomes a Request,
 * and an Annotator walks the games with one token of lookahead. Each move is written, reviewed and
 * only then made, since its number, notation and variations all refer to the position before it.
 * The AnnotationFormat supplies signs and surrounding text, so the walk is the same for each kind
 * of output.
 */
#include "driver/tools/annotate.h"

#include "book/pgn_reader.h"
#include "driver/console/save.h"
#include "driver/game/game.h"
#include "driver/game/record.h"
#include "driver/game/setup.h"
#include "driver/tools/annotation_format.h"
#include "driver/tools/move_review.h"
#include "engine/moves/make_move.h"
#include "engine/moves/notation.h"
#include "engine/search/clock.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// "10" is from move 10 on, "10-30" up to move 30, and "10-b" up to the first move that is faulted.
struct MoveRange {
  int first = 0;
  int last = 999;
  bool ends_at_fault = false;
};

struct Request {
  std::string whose;  // "w", "b", both letters, or a part of a player's name
  MoveRange range;
  ReviewOptions review;
};

// "10-30" gives first 10 and last 30. In "10-" and "10-b" no digit follows the hyphen, so last
// keeps its default of 999.
MoveRange ParseMoveRange(std::string_view word) {
  MoveRange range = {.first = ParseInt(word)};
  if (!HasText(word, "-")) return range;
  const std::string_view end = word.substr(word.find('-') + 1);
  if (end.find_first_of("0123456789") == 0) range.last = ParseInt(end);
  range.ends_at_fault = end.starts_with('b');
  return range;
}

// The margin is given in pawns and the time in seconds. Both are clamped while still doubles,
// because converting an out-of-range double to int is undefined. A count of zero becomes 1, while
// a negative one passes through and makes the reviewer go on past the played move.
Request ParseRequest(const Command& command) {
  const double margin = ParseFraction(command.Word(4)) * piece_values[kPawn];
  const double time = ParseFraction(command.Word(5)) * kSecond;
  return {command.Word(2),
          ParseMoveRange(command.Word(3)),
          {.margin = static_cast<int>(std::clamp<double>(margin, -kMaxEvaluation, kMaxEvaluation)),
           .time = static_cast<int>(std::clamp<double>(time, 0, kMaxDuration)),
           .nmoves = command.Number(6) != 0 ? command.Number(6) : 1}};
}

// One or two characters are taken for colour letters, so a player can be picked only by three or
// more.
bool IsPlayerName(const std::string& whose) { return whose.size() > 2; }

// Empty for a colour word that names neither side.
std::string DescribeSelection(const std::string& whose) {
  if (IsPlayerName(whose)) return "annotating for player " + whose;
  if (whose == "wb" || whose == "bw") return "annotating both black and white moves.";
  if (!HasText(whose, "b") && !HasText(whose, "w")) return "";
  return Format("annotating only %s moves.", ColourName(HasText(whose, "b") ? kBlack : kWhite));
}

// Whose moves are to be judged. When that is nobody's, it says so.
std::optional<BySide<bool>> SelectSides(const std::string& whose, const PgnTags& tags) {
  if (whose == "w" || whose == "b" || whose == "wb" || whose == "bw") {
    return BySide<bool>{HasText(whose, "b"), HasText(whose, "w")};
  }
  // The name may be a part of a tag. White's tag is tested first, so a text found in both names
  // selects only white's moves.
  if (!IsPlayerName(whose)) {
    PrintAndLog(kAlways, "invalid color specification, retry\n");
  } else if (const bool is_white = HasText(tags.pgn_white, whose); is_white || HasText(tags.pgn_black, whose)) {
    return BySide<bool>{!is_white, is_white};
  } else {
    PrintAndLog(kAlways, "Player name doesn't match any PGN name tag, retry\n");
  }
  return std::nullopt;
}

// The limits themselves belong to the milder sign: 150 gives "+/-" and 151 gives "+-", while -30
// to 30 counts as equal.
ScoreSymbol SymbolOf(int score_for_white) {
  if (score_for_white > 150) return {"$18", "+-", "\\wdecisive"};
  if (score_for_white > 70) return {"$16", "+/-", "\\wupperhand"};
  if (score_for_white > 30) return {"$14", "+=", "\\wbetter"};
  if (score_for_white < -150) return {"$19", "-+", "\\bdecisive"};
  if (score_for_white < -70) return {"$17", "-/+", "\\bupperhand"};
  if (score_for_white < -30) return {"$15", "=+", "\\bbetter"};
  return {"$10", "=", "\\equal"};
}

// "12:+0.35"
std::string FormatLabel(const Thought& thought) {
  return Format("%d:%s", thought.pv.path_depth, FormatScoreSigned(thought.value, shared.side_to_move).c_str());
}

std::string FormatVariation(const PvRecord& pv) {
  VariationText text(GamePosition());
  for (const Move move : pv.Moves()) text.Add(move);
  return text.text();
}

std::string FormatWithoutNumbers(const PvRecord& pv) {
  std::string text;
  // The position is carried along with the moves, because SAN depends on the board just before
  // each move.
  for (FullPosition full = GamePosition(); const Move move : pv.Moves()) {
    text.append(" ").append(FormatSan(full, move));
    full = After(full, move);
  }
  return text;
}

// Replays the games on the engine's own board, and writes as it goes.
class Annotator {
 public:
  Annotator(const Request& request, const AnnotationFormat& format, File& input, File& output)
      : request_(request), format_(format), output_(output), reader_(input, tags_), reviewer_(request.review) {}

  void AnnotateGames() {
    for (token_ = reader_.ReadPgnToken(); !output_.HasFailed();) {
      while (token_.IsTag() || token_.kind == PgnToken::kResult) token_ = reader_.ReadPgnToken();
      if (token_.kind == PgnToken::kEnd) return;
      // A game without a usable start is passed over, but a selection that does not fit ends the
      // whole run, later games included.
      if (SetUpGame() && !AnnotateOneGame()) return;
      // The rest of a game that was cut short by a move that cannot be played.
      while (token_.kind == PgnToken::kMove) token_ = reader_.ReadPgnToken();
    }
  }

 private:
  // The game goes on under the move numbers of its FEN tag.
  bool SetUpGame() {
    const std::optional<GameStart> start = FindStartPosition(reader_);
    if (!start) return false;
    StartGameFrom(reader_.fen() ? std::optional(start->full) : kNormalStart);
    RenumberGame(start->move_number);
    game.tags = tags_;
    // When black moves first there is no white move on the line, so black's has to print its own
    // number.
    is_line_broken_ = start->full.wtm == kBlack;
    return true;
  }

  // False when the request does not fit the game.
  bool AnnotateOneGame() {
    // The heading keeps its own copy of the tags, because reading past the last move can already
    // bring in the next game's.
    GameHeading heading = {tags_, reader_.fen(), DescribeSelection(request_.whose),
                           FormatScoreSigned(request_.review.margin, kWhite), FormatClockTime(request_.review.time)};
    output_.Write(format_.game_header(heading));
    const std::optional<BySide<bool>> sides = SelectSides(request_.whose, tags_);
    if (!sides) return false;
    // Set anew for each game, since a range such as "10-b" clears it at the first reported fault.
    judged_sides_ = *sides;

    while (output_.Flush() && AnnotateNextMove()) continue;
    // A game without a Result tag may give its result after its moves.
    if (token_.kind == PgnToken::kResult) heading.tags.pgn_result = tags_.pgn_result;
    output_.Print("\n       %s %s\n", format_.escape(heading.tags.pgn_result).c_str(), format_.line_end);
    output_.Write(format_.game_footer(heading, GamePosition()));
    return true;
  }

  // False at the end of the game's moves: its result, the next game's tags, a move that cannot be played, or the end
  // of the file.
  bool AnnotateNextMove() {
    // Each branch that returns true has read a further token, without which the caller's loop
    // would not end. An illegal move stays in token_, and AnnotateGames then skips the moves
    // behind it.
    if (token_.kind != PgnToken::kMove) return false;
    const PgnPlay play = PlayPgnToken(GamePosition(), token_.text);
    switch (play.kind) {
      case PgnPlay::kMove: AnnotateMove(play.move); return true;
      case PgnPlay::kNullMove: AnnotatePass(); return true;
      case PgnPlay::kSkip: token_ = reader_.ReadPgnToken(); return true;
      case PgnPlay::kIllegal: ReportIllegalMove(reader_, shared.move_number, token_.text); return false;
    }
    return false;
  }

  // There is nothing to judge, nor to suggest instead.
  void AnnotatePass() {
    WriteMove(std::string(kNullMoveText));
    token_ = reader_.ReadPgnToken();
    MakeGamePass();
  }

  void AnnotateMove(Move move) {
    WriteMove(FormatSan(GamePosition(), move));
    const MoveRange& range = request_.range;
    if (judged_sides_[shared.side_to_move] && shared.move_number >= range.first && shared.move_number <= range.last) {
      const std::vector<Thought> lines = reviewer_.Review(move);
      if (!lines.empty()) WriteComment(lines);
      if (!lines.empty() && range.ends_at_fault) judged_sides_ = {};
    }
    // Suggestions are alternatives to the move just written, so they are parsed in the position
    // before it, whether or not that move was judged. The loop ends with token_ at the first token
    // that is no suggestion.
    while ((token_ = reader_.ReadPgnToken(Suggestions::kReport)).kind == PgnToken::kSuggestion) {
      const Move suggested = ParsePgnMove(GamePosition(), token_.text);
      if (const auto line = suggested ? reviewer_.TrySuggestion(suggested) : std::nullopt) WriteSuggestion(*line);
    }
    // WriteMove has cleared the flag and BreakLine sets it only for white, so here it means that
    // white's move got a comment.
    if (is_line_broken_ && format_.sets_off_white_comments) output_.Print("%s\n", format_.line_end);
    MakeGameMove(move);
  }

  // After an uncommented 1. e4, black's e5 goes on the same line and ends it. If a comment came
  // between, black's line opens with the number and dots, "1.     ...", instead.
  void WriteMove(const std::string& san) {
    PrintAndLog(kAlways, "%s%s\n", MoveLabel().c_str(), san.c_str());
    const bool is_white = shared.side_to_move == kWhite;
    if (is_white || is_line_broken_) output_.Print("%3d.%s", shared.move_number, is_white ? "" : "     ...");
    output_.Print("%8s%s", format_.escape(san).c_str(), is_white ? "" : "\n");
    is_line_broken_ = false;
  }

  // White's move leaves its line open for black's.
  void BreakLine() {
    if (shared.side_to_move == kBlack || is_line_broken_) return;
    output_.Print("%s\n", format_.line_end);
    is_line_broken_ = true;
  }

  void WriteComment(const std::vector<Thought>& lines) {
    BreakLine();
    output_.Write(format_.diagram(GamePosition()));
    for (const Thought& line : lines) {
      output_.Write(
          format_.variation(FormatLabel(line), format_.escape(FormatVariation(line.pv)), FormatScoreSymbol(line)));
    }
    output_.Write(format_.after_variations);
  }

  void WriteSuggestion(const Thought& line) {
    BreakLine();
    output_.Print("                ({suggested %s}%s %s)%s\n", FormatLabel(line).c_str(),
                  format_.escape(FormatWithoutNumbers(line.pv)).c_str(), FormatScoreSymbol(line), format_.line_end);
  }

  // A thought's value is from the mover's view, while SymbolOf wants white's: with black to move,
  // 80 becomes -80 and gives "-/+". The member pointer then picks the sign that belongs to the
  // format.
  const char* FormatScoreSymbol(const Thought& line) const {
    return SymbolOf(Signed(shared.side_to_move, line.value)).*format_.symbol;
  }

  // The request, the format and the output are held by reference and must outlive the annotator.
  const Request& request_;
  const AnnotationFormat& format_;
  File& output_;
  // Declared before reader_, which is constructed with it and fills it while reading.
  PgnTags tags_;
  PgnReader reader_;
  PgnToken token_;  // the next one to be dealt with
  MoveReviewer reviewer_;
  BySide<bool> judged_sides_{};
  bool is_line_broken_ = false;  // black's move needs a number of its own
};

}  // namespace

void AnnotateGame(const Command& command) {
  const Command words = command.SplitAgain(kBlanks);
  if (words.Lacks(5, "usage: annotate <file> <color> <moves> <margin> <time> [nmoves]\n")) return;
  const AnnotationFormat& format = words.Word(0) == "annotateh"   ? kHtmlFormat
                                   : words.Word(0) == "annotatet" ? kLatexFormat
                                                                  : kPgnFormat;
  File input(words.Word(1), FileMode::kRead);
  if (!input) return PrintAndLog(kAlways, "unable to open %s for input\n", words.Word(1).c_str());
  // The extension is added to the full name, not exchanged: "games.pgn" becomes "games.pgn.html".
  const std::string output_name = words.Word(1) + format.extension;
  File output(output_name, FileMode::kCreate);
  if (!output) return PrintAndLog(kAlways, "unable to open %s for output\n", output_name.c_str());

  output.Write(format.header(output_name));
  // The temporary request lives to the end of this statement, which covers the whole run. The
  // annotator ends there too, so its reviewer has reset the search options before the file is
  // finished.
  Annotator(ParseRequest(words), format, input, output).AnnotateGames();
  FinishFile(output, output_name, format.footer);
}

}  // namespace pellik
