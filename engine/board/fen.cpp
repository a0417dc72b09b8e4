/*
 * Translates between FEN text and positions, and draws a board as text. Reading gathers the fields
 * in one FenFields; the en-passant square is tested against the cells, so the placement has to be
 * read first. Reconcile then trims the claims to what the men allow, and a position is handed out
 * only if neither the text nor the legality check left a fault. Writing goes from the eighth rank
 * down to the first.
 */
#include "engine/board/fen.h"

#include <algorithm>
#include <limits>

#include "engine/board/setup.h"
#include "engine/board/words.h"
#include "platform/format.h"

namespace pellik {
namespace {

// The king-side letter and the queen-side letter.
constexpr BySide<std::string_view> kCastlingLetters = {"kq", "KQ"};

// Each reader below notes what is wrong with its field and goes on, so that one attempt shows every fault.
struct FenFields {
  // All zero means empty cells, no rights, no en-passant square and a clock of 0, so a field that
  // is left out needs no further care.
  Board board{};
  PlyState state{};
  Side wtm = kWhite;
  std::string faults;
};

// `file` counts the squares used up on the rank, so a man goes to file - 1. In "4P3" the gap
// brings it to 4, the pawn to 5 and so onto the e-file, and the last gap to 8.
void ReadPlacement(std::string_view word, FenFields& fields) {
  int file = kFileA;
  int rank = kRank8;
  for (const char letter : word) {
    if (letter == '/' && rank > kRank1) {
      file = kFileA;
      --rank;
      continue;
    }
    const Piece piece = PieceOfLetter(letter);
    const bool is_gap = letter >= '1' && letter <= '8';
    // A '*' stands for one empty square. Another character, or a slash once the first rank is
    // reached, ends the reading and keeps the cells set so far.
    if (piece == kNoPiece && !is_gap && letter != '*') return;
    file += is_gap ? letter - '0' : 1;
    if (file > kFileH + 1) {
      fields.faults += "more than 8 squares on one rank\n";
      return;
    }
    fields.board[SquareAt(file - 1, rank)] = CellOf(letter < 'a' ? kWhite : kBlack, piece);
  }
}

void ReadSideToMove(std::string_view word, FenFields& fields) {
  if (word.starts_with('b')) {
    fields.wtm = kBlack;
  } else if (!word.starts_with('w')) {
    fields.faults += "side to move is bad\n";
  }
}

// The place of a letter in its side's pair is also its index into kWings: 'q' is at 1 in "kq",
// which gives black kQueenSide. A repeated letter changes nothing.
void ReadCastling(std::string_view word, FenFields& fields) {
  for (const char letter : word) {
    const Side side = letter < 'a' ? kWhite : kBlack;
    if (const std::size_t wing = kCastlingLetters[side].find(letter); wing != std::string_view::npos) {
      fields.state.castle[side] |= kWings[wing].right;
    } else if (!word.starts_with('-')) {
      fields.faults += "castling status is bad.\n";
    }
  }
}

// The side that moved the pawn sees the square on its own third rank: e3 with a white pawn on e4,
// or e6 with a black one on e5. The rank is tested first, which keeps Ahead on the board.
bool HasPawnJustPassed(const Board& board, Square square) {
  return std::ranges::any_of(kSides, [&](Side side) {
    return RelativeRank(side, square) == kRank3 && board[Ahead(side, square)] == CellOf(side, kPawn);
  });
}

// True for an empty word too, so the readers of numbers test for that themselves.
bool IsMoveCounter(std::string_view word) { return word.find_first_not_of("0123456789") == std::string_view::npos; }

void ReadEnPassant(std::string_view word, FenFields& fields) {
  // For variants without castling, xboard leaves this field out and goes on with the move counters.
  if (IsMoveCounter(word) || word.starts_with('-')) return;

  const std::optional<Square> square = ParseSquare(word);
  if (!square) {
    fields.faults += "enpassant status is bad.\n";
  } else if (!HasPawnJustPassed(fields.board, *square)) {
    fields.faults += "enpassant status is bad (must be on 3rd/6th rank only.\n";
  } else {
    // Whether a pawn can capture there is left to Reconcile, which drops the square without a
    // fault.
    fields.state.ep_square = *square;
  }
}

// What is no number counts as none: the clock at 0, and the move number at 1.
std::uint8_t ReadHalfMoveClock(std::string_view word) {
  if (word.empty() || !IsMoveCounter(word)) return 0;
  // The cap comes before the cast, which alone would wrap 300 to 44 instead of stopping at 255.
  return static_cast<std::uint8_t>(std::min(ParseInt(word), int{std::numeric_limits<std::uint8_t>::max()}));
}

int ReadMoveNumber(std::string_view word) {
  if (word.empty() || !IsMoveCounter(word)) return 1;
  return std::max(ParseInt(word), 1);
}

std::string FormatPlacement(const Board& board) {
  std::string text;
  for (int rank = kRank8; rank >= kRank1; --rank) {
    for (int file = kFileA; file <= kFileH; ++file) {
      if (const Cell cell = board[SquareAt(file, rank)]; cell != 0) {
        text += FenLetter(cell);
      } else if (file > kFileA && board[SquareAt(file - 1, rank)] == 0) {
        // The square to the left is empty as well, so the text ends in this run's digit, which
        // grows from '1' to at most '8'. Without the file test, the a-file would look at the
        // h-file of the rank below.
        ++text.back();
      } else {
        text += '1';
      }
    }
    if (rank > kRank1) text += '/';
  }
  return text;
}

std::string DrawCell(const Position& position, Square square) {
  const Cell cell = position.board[square];
  if (cell == 0) return Contains(dark_squares, square) ? " . " : "   ";
  const char letter = kPieceLetters[PieceOf(cell)];
  return SideOf(cell) == kWhite ? std::string{'-', letter, '-'} : std::string{'<', letter, '>'};
}

// "KQkq", or as much of it as the sides may still do.
std::string FormatCastling(const PlyState& state) {
  std::string letters;
  for (const Side side : kSides) {
    for (std::size_t wing = 0; wing < kWings.size(); ++wing) {
      if (state.MayCastle(side, kWings[wing].right)) letters += kCastlingLetters[side][wing];
    }
  }
  return letters;
}

}  // namespace

FenReading ParseFen(std::span<const std::string> words) {
  const auto word = [&](std::size_t index) { return index < words.size() ? std::string_view(words[index]) : ""; };
  FenFields fields;
  ReadPlacement(word(0), fields);
  ReadSideToMove(word(1), fields);
  ReadCastling(word(2), fields);
  ReadEnPassant(word(3), fields);
  // If the fourth word is "0", the clock is word 3 and the move number word 4; after "-" or "e3"
  // they are words 4 and 5.
  const std::size_t clock_field = IsMoveCounter(word(3)) ? 3 : 4;  // as the en-passant field was left out or not
  fields.state.fifty_moves = ReadHalfMoveClock(word(clock_field));

  const FullPosition full = Reconcile(fields.board, fields.state, fields.wtm);
  // A difference means that a right was claimed without its king or rook at home: "KQkq" with no
  // rook on h1 turns white's 3 into 2.
  if (full.state.castle != fields.state.castle) {
    fields.faults += "ERROR-- castling status does not match board position\n";
  }
  FenReading reading = {std::nullopt, ReadMoveNumber(word(clock_field + 1)), fields.faults, CheckSetupLegality(full)};
  if (reading.text_faults.empty() && reading.position_faults.empty()) reading.position = full;
  return reading;
}

FenReading ParseFen(std::string_view text) { return ParseFen(SplitTokens(text, " \t;=")); }

std::string FormatFen(const FullPosition& full) {
  std::string text = FormatPlacement(full.position.board) + (full.wtm == kWhite ? " w " : " b ");
  text += full.state.MayAnyoneCastle() ? FormatCastling(full.state) : " -";
  if (full.state.ep_square != kNoEnPassant) text.append(" ").append(SquareName(full.state.ep_square));
  return text;
}

std::string FormatFullFen(const FullPosition& full, int move_number) {
  const std::string castling = full.state.MayAnyoneCastle() ? FormatCastling(full.state) : "-";
  const std::string en_passant = full.state.ep_square != kNoEnPassant ? SquareName(full.state.ep_square) : "-";
  return Format("%s %c %s %s %d %d", FormatPlacement(full.position.board).c_str(), full.wtm == kWhite ? 'w' : 'b',
                castling.c_str(), en_passant.c_str(), full.state.fifty_moves, move_number);
}

// Cells run from -6 to 6, so the index runs from 0 to 12: black's king finds 'k' at 0, an empty
// cell the blank at 6, and white's queen 'Q' at 11.
char FenLetter(Cell cell) { return "kqrbnp PNBRQK"[kKing + cell]; }

std::string DrawBoardAscii(const Position& position) {
  constexpr const char* kRule = "       +---+---+---+---+---+---+---+---+\n";
  std::string text = Format("\n%s", kRule);
  for (int rank = kRank8; rank >= kRank1; --rank) {
    text += Format("   %2d  ", rank + 1);
    for (int file = kFileA; file <= kFileH; ++file) text.append("|").append(DrawCell(position, SquareAt(file, rank)));
    text.append("|\n").append(kRule);
  }
  return text + "         a   b   c   d   e   f   g   h\n\n";
}

}  // namespace pellik
