#include "engine/moves/notation.h"

#include <algorithm>
#include <optional>

#include "engine/moves/generate.h"
#include "engine/moves/legality.h"
#include "engine/moves/make_move.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

constexpr Bitboard kAnywhere = ~Bitboard{0};

// All that a text says about its move.
struct Description {
  std::optional<Piece> piece;
  Bitboard from = kAnywhere;
  Bitboard to = kAnywhere;
  std::optional<Piece> promote;
  bool captures = false;
  bool checks = false;
  bool en_passant = false;
};

bool IsEnPassant(const Position& position, Move move) {
  return move.piece() == kPawn && move.captured() == kPawn && !position.IsOccupied(move.to());
}

struct Matches {
  Move move = kNoMove;
  int count = 0;
};

Matches FindMatches(const FullPosition& full, const Description& wanted) {
  Matches matches;
  for (const Move move :
       wanted.piece ? GenPseudoLegalMoves(full, *wanted.piece, wanted.to) : GenPseudoLegalMoves(full)) {
    if (!Contains(wanted.to, move.to()) || !Contains(wanted.from, move.from())) continue;
    if (wanted.promote.value_or(move.promote()) != move.promote()) continue;
    if (wanted.captures && move.captured() == kNoPiece) continue;
    if (wanted.en_passant && !IsEnPassant(full.position, move)) continue;
    if (!LeavesKingSafe(full.position, full.wtm, move)) continue;
    if (wanted.checks && !IsInCheck(After(full, move))) continue;
    matches = {move, matches.count + 1};
  }
  return matches;
}

std::string_view CutAt(std::string_view text, char mark) { return text.substr(0, text.find(mark)); }

std::string_view WithoutComments(std::string_view text) { return CutAt(CutAt(text, '!'), '?'); }

// A letter that names no piece asks for a promotion that no move makes.
Piece PromotionNamed(std::string_view letters) {
  const Piece piece = letters.empty() ? kNoPiece : PieceOfLetter(letters.front());
  return piece == kNoPiece ? kKing : piece;
}

std::optional<Description> DescribeCoordinates(std::string_view text) {
  const std::optional<Square> from = ParseSquare(text);
  const std::optional<Square> to = from ? ParseSquare(text.substr(2)) : std::nullopt;
  if (!to) return std::nullopt;
  const std::string_view rest = text.substr(4);
  Description wanted;
  wanted.from = SetMask(*from);
  wanted.to = SetMask(*to);
  // A check mark after the squares is no promotion letter: it is how the long form writes a pawn's check.
  const bool promotes = !rest.empty() && rest.find_first_of(" +#") != 0;
  wanted.promote = promotes ? PromotionNamed(rest.substr(rest.starts_with('=') ? 1 : 0)) : kNoPiece;
  return wanted;
}

std::optional<Description> DescribeCastling(std::string_view text, Side wtm) {
  if (text.ends_with('+')) text.remove_suffix(1);
  const bool king_side = text == "O-O" || text == "o-o" || text == "0-0";
  if (!king_side && text != "O-O-O" && text != "o-o-o" && text != "0-0-0") return std::nullopt;
  Description wanted;
  wanted.piece = kKing;
  wanted.from = SetMask(Relative(wtm, kKingHome));
  wanted.to = SetMask(Relative(wtm, king_side ? kG1 : kC1));
  return wanted;
}

// Takes the check mark, the promotion and the target square from the end of the text.
void DescribeArrival(std::string_view& text, Description& wanted) {
  wanted.checks = text.find('+') != std::string_view::npos;
  text = CutAt(text, '+');
  if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
    wanted.promote = PromotionNamed(text.substr(equals + 1));
    text = text.substr(0, equals);
  } else if (!text.empty() && PieceOfLetter(text.back()) != kNoPiece) {
    wanted.promote = PieceOfLetter(text.back());
    text.remove_suffix(1);
  }
  if (!text.empty() && IsRankDigit(text.back())) {
    wanted.to &= RankMask(text.back() - '1');
    text.remove_suffix(1);
  }
  if (!text.empty() && IsFileLetter(text.back())) {
    wanted.to &= FileMask(text.back() - 'a');
    text.remove_suffix(1);
  }
}

// Nothing when the text cannot be taken apart.
std::optional<Description> DescribeSan(std::string_view text) {
  // A leading "b" is the b-file, unless another "b" follows.
  const bool may_name_piece = !text.starts_with('b') || text.starts_with("bb");
  Description wanted;
  wanted.piece = kPawn;
  DescribeArrival(text, wanted);
  const bool names_piece = !text.empty() && may_name_piece && PieceOfLetter(text.front()) != kNoPiece;
  if (names_piece) {
    wanted.piece = PieceOfLetter(text.front());
    text.remove_prefix(1);
  }
  // The long form joins the squares with "-" or "x": Ng1-f3, c5xd4, e1-g1.
  const bool is_joined = text.ends_with('-');
  wanted.captures = text.ends_with('x');
  if (is_joined || wanted.captures) text.remove_suffix(1);
  if (text.empty()) return is_joined ? std::nullopt : std::optional(wanted);

  if (const std::optional<Square> from = text.size() == 2 ? ParseSquare(text) : std::nullopt) {
    wanted.from = SetMask(*from);
    // Whatever stands there moves, as in the coordinate form: g1-f3 is the knight's move.
    if (!names_piece) wanted.piece.reset();
  } else if (is_joined) {
    return std::nullopt;
  } else if (IsRankDigit(text[0])) {
    wanted.from = RankMask(text[0] - '1');
  } else if (IsFileLetter(text[0]) && text.size() != 2) {
    wanted.from = FileMask(text[0] - 'a');
  } else {
    return std::nullopt;
  }
  return wanted;
}

std::optional<Description> DescribeUnmarked(std::string_view text, Side wtm) {
  if (const std::optional<Description> wanted = DescribeCoordinates(text)) return wanted;
  text = CutAt(text, '#');
  if (text.empty()) return std::nullopt;
  if (const std::optional<Description> wanted = DescribeCastling(text, wtm)) return wanted;
  return DescribeSan(text);
}

std::optional<Description> Describe(std::string_view text, Side wtm) {
  // "ep" or "e.p." after the target square says that the pawn takes en passant: exd6ep, e5d6ep, e5xd6e.p.+
  const std::string_view checks = text.substr(std::min(text.find_first_of("+#"), text.size()));
  const std::string_view move = text.substr(0, text.size() - checks.size());
  for (const std::string_view mark : {"e.p.", "ep"}) {
    if (move.size() <= mark.size() || !move.ends_with(mark) || !IsRankDigit(move[move.size() - mark.size() - 1])) {
      continue;
    }
    std::optional<Description> wanted =
        DescribeUnmarked(std::string(move.substr(0, move.size() - mark.size())).append(checks), wtm);
    if (wanted) wanted->en_passant = true;
    return wanted;
  }
  return DescribeUnmarked(text, wtm);
}

std::string FormatWithoutCheck(const FullPosition& full, Move move) {
  if (move.IsCastling()) return WingOf(move.to()).right == kKingSide ? "O-O" : "O-O-O";

  const bool is_pawn = move.piece() == kPawn;
  const bool captures = move.captured() != kNoPiece;
  const std::string letter(is_pawn ? 0 : 1, kPieceLetters[move.piece()]);
  std::string arrival = (captures ? "x" : "") + SquareName(move.to());
  if (move.promote() != kNoPiece) arrival += {'=', kPieceLetters[move.promote()]};

  if (!output_long) {
    const std::string file = {FileLetter(move.from())};
    const std::string rank = {RankDigit(move.from())};
    for (const std::string& origin : {is_pawn && captures ? file : std::string(), file, rank}) {
      std::string text = letter;
      if (ParseMoveSilently(full, text.append(origin).append(arrival))) return text;
    }
  }
  return letter + SquareName(move.from()) + arrival;
}

}  // namespace

Move ParseMoveSilently(const FullPosition& full, std::string_view text) {
  const std::optional<Description> wanted = Describe(WithoutComments(text), full.wtm);
  const Matches matches = wanted ? FindMatches(full, *wanted) : Matches{};
  return matches.count == 1 ? matches.move : kNoMove;
}

Move ParseMoveText(const FullPosition& full, std::string_view text) {
  if (const Move move = ParseMoveSilently(full, text)) return move;
  const std::string bare(WithoutComments(text));
  const std::optional<Description> wanted = Describe(bare, full.wtm);
  const char* const reason = !wanted ? " (unrecognizable)" : FindMatches(full, *wanted).count > 1 ? " (ambiguous)" : "";
  PrintAndLog(kAlways, "Illegal move%s: %s\n", reason, bare.c_str());
  return kNoMove;
}

std::string FormatSan(const FullPosition& full, Move move) {
  if (!move) return "null";
  const FullPosition after = After(full, move);
  return FormatWithoutCheck(full, move) + (IsCheckmate(after) ? "#" : IsInCheck(after) ? "+" : "");
}

VariationText::VariationText(const FullPosition& start) : reached_(start), move_number_(shared.move_number) {
  if (IsDisplayed(kMoveNumberClass)) text_ = Format(" %d.%s", move_number_, start.wtm == kBlack ? " ..." : "");
}

void VariationText::Add(Move move) {
  if (is_number_due_ && IsDisplayed(kMoveNumberClass)) text_ += Format(" %d.", move_number_);
  text_.append(" ").append(FormatSan(reached_, move));
  is_number_due_ = reached_.wtm == kBlack;
  if (is_number_due_) ++move_number_;
  reached_ = After(reached_, move);
}

}  // namespace pellik
