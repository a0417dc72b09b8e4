#include "engine/moves/notation.h"

#include <algorithm>
#include <array>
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

// The piece that each character names as a letter of either case, kNoPiece for all others.
constexpr auto kPieceOfLetter = [] {
  std::array<Piece, 256> pieces{};
  for (std::size_t code = 0; code < pieces.size(); ++code) pieces[code] = PieceOfLetter(static_cast<char>(code));
  return pieces;
}();

Piece NamedPiece(char letter) { return kPieceOfLetter[static_cast<unsigned char>(letter)]; }

// The text before the first of the marks.
template <char... marks>
std::string_view CutAt(std::string_view text) {
  return {text.begin(), std::ranges::find_if(text, [](char letter) { return ((letter == marks) || ...); })};
}

std::string_view WithoutComments(std::string_view text) { return CutAt<'!', '?'>(text); }

// A letter that names no piece asks for a promotion that no move makes.
Piece PromotionNamed(std::string_view letters) {
  const Piece piece = letters.empty() ? kNoPiece : NamedPiece(letters.front());
  return piece == kNoPiece ? kKing : piece;
}

// "ep" or "e.p." after the target square says that the pawn takes en passant: exd6ep, e5d6ep, e5xd6e.p.+
constexpr std::array<std::string_view, 2> kEnPassantMarks = {"e.p.", "ep"};

bool TakeEnPassantMark(std::string_view& move) {
  if (!move.ends_with('p') && !move.ends_with('.')) return false;  // both marks end so, and few moves do
  for (const std::string_view mark : kEnPassantMarks) {
    if (move.size() > mark.size() && move.ends_with(mark) && IsRankDigit(move[move.size() - mark.size() - 1])) {
      move.remove_suffix(mark.size());
      return true;
    }
  }
  return false;
}

std::optional<Description> DescribeCoordinates(std::string_view move) {
  const std::optional<Square> from = ParseSquare(move);
  const std::optional<Square> to = from ? ParseSquare(move.substr(2)) : std::nullopt;
  if (!to) return std::nullopt;
  std::string_view rest = move.substr(4);
  Description wanted;
  wanted.from = SetMask(*from);
  wanted.to = SetMask(*to);
  // A blank after the squares ends the move; anything else is the promotion, with or without "=".
  const bool promotes = !rest.empty() && rest.front() != ' ';
  if (rest.starts_with('=')) rest.remove_prefix(1);
  wanted.promote = promotes ? PromotionNamed(rest) : kNoPiece;
  return wanted;
}

// A "+" or "++" after the castling is not held to, nor anything after a "#"; "O-O+x" is no castling.
std::optional<Description> DescribeCastling(std::string_view move, std::string_view marks, Side wtm) {
  const char letter = move.empty() ? ' ' : move.front();
  if (letter != 'O' && letter != 'o' && letter != '0') return std::nullopt;
  const std::string_view queen_side = letter == 'O' ? "O-O-O" : letter == 'o' ? "o-o-o" : "0-0-0";
  const bool king_side = move == queen_side.substr(0, 3);
  const std::string_view checks = CutAt<'#'>(marks);
  const bool is_marked_as_castling = checks.empty() || checks == "+" || checks == "++";
  if ((!king_side && move != queen_side) || !is_marked_as_castling) return std::nullopt;
  Description wanted;
  wanted.piece = kKing;
  wanted.from = SetMask(Relative(wtm, kKingHome));
  wanted.to = SetMask(Relative(wtm, king_side ? kG1 : kC1));
  return wanted;
}

// Takes the promotion and the target square from the end of the move.
void DescribeArrival(std::string_view& move, Description& wanted) {
  if (const std::string_view promoting = CutAt<'='>(move); promoting.size() < move.size()) {
    wanted.promote = PromotionNamed(move.substr(promoting.size() + 1));
    move = promoting;
  } else if (!move.empty() && NamedPiece(move.back()) != kNoPiece) {
    wanted.promote = NamedPiece(move.back());
    move.remove_suffix(1);
  }
  if (!move.empty() && IsRankDigit(move.back())) {
    wanted.to &= RankMask(move.back() - '1');
    move.remove_suffix(1);
  }
  if (!move.empty() && IsFileLetter(move.back())) {
    wanted.to &= FileMask(move.back() - 'a');
    move.remove_suffix(1);
  }
}

// Nothing when the move cannot be taken apart.
std::optional<Description> DescribeSan(std::string_view move, bool checks) {
  // A leading "b" is the b-file, unless another "b" follows.
  const bool may_name_piece = !move.starts_with('b') || (move.size() > 1 && move[1] == 'b');
  Description wanted;
  wanted.piece = kPawn;
  wanted.checks = checks;
  DescribeArrival(move, wanted);
  const bool names_piece = !move.empty() && may_name_piece && NamedPiece(move.front()) != kNoPiece;
  if (names_piece) {
    wanted.piece = NamedPiece(move.front());
    move.remove_prefix(1);
  }
  // The long form joins the squares with "-" or "x": Ng1-f3, c5xd4, e1-g1.
  const bool is_joined = move.ends_with('-');
  wanted.captures = move.ends_with('x');
  if (is_joined || wanted.captures) move.remove_suffix(1);
  if (move.empty()) return is_joined ? std::nullopt : std::optional(wanted);

  if (const std::optional<Square> from = move.size() == 2 ? ParseSquare(move) : std::nullopt) {
    wanted.from = SetMask(*from);
    // Whatever stands there moves, as in the coordinate form: g1-f3 is the knight's move.
    if (!names_piece) wanted.piece.reset();
  } else if (is_joined) {
    return std::nullopt;
  } else if (IsRankDigit(move[0])) {
    wanted.from = RankMask(move[0] - '1');
  } else if (IsFileLetter(move[0]) && move.size() != 2) {
    wanted.from = FileMask(move[0] - 'a');
  } else {
    return std::nullopt;
  }
  return wanted;
}

std::optional<Description> DescribeUnmarked(std::string_view move, std::string_view marks, Side wtm) {
  if (std::optional<Description> wanted = DescribeCoordinates(move)) return wanted;
  if (std::optional<Description> wanted = DescribeCastling(move, marks, wtm)) return wanted;
  // Only a "+" straight after the move asks for a check. Marks alone name nothing but a pawn's check.
  const bool checks = marks.starts_with('+');
  if (move.empty() && !checks) return std::nullopt;
  return DescribeSan(move, checks);
}

// The text is read once from its start, to its first check or mate mark, and the move before that from its end.
std::optional<Description> Describe(std::string_view text, Side wtm) {
  std::string_view move = CutAt<'+', '#'>(text);
  const std::string_view marks(move.end(), text.end());
  const bool en_passant = TakeEnPassantMark(move);
  std::optional<Description> wanted = DescribeUnmarked(move, marks, wtm);
  if (wanted && en_passant) wanted->en_passant = true;
  return wanted;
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

bool IsWrittenAsMove(std::string_view text) {
  const std::string_view marked = WithoutComments(text);
  const auto is_move_letter = [](char letter) {
    return IsFileLetter(letter) || (letter >= '0' && letter <= '9') || NamedPiece(letter) != kNoPiece ||
           std::string_view("xOo-=.").find(letter) != std::string_view::npos;
  };
  return !marked.empty() && std::ranges::all_of(CutAt<'+', '#'>(marked), is_move_letter);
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
