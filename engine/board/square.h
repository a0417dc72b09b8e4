// The vocabulary of the board: sides, pieces and squares.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pellik {

// The values are the indices of BySide, so a braced list for both sides names black first, and
// Opponent only has to flip the lowest bit.
enum Side : int { kBlack, kWhite };

// White comes first here, unlike in the enum. The order of "KQkq" and the drawing of the piece
// keys depend on it.
inline constexpr std::array kSides = {kWhite, kBlack};

constexpr Side Opponent(Side side) { return static_cast<Side>(side ^ 1); }

// Turns a score for `side` into one for white, or back.
constexpr int Signed(Side side, int score) { return side == kWhite ? score : -score; }

constexpr const char* SideName(Side side) { return side == kWhite ? "White" : "Black"; }
constexpr const char* ColourName(Side side) { return side == kWhite ? "white" : "black"; }

// The codes index ByPiece tables and the letter strings, and each fits the three bits that a Move
// gives it. As kNoPiece is 0, a zeroed board is an empty one.
enum Piece : int { kNoPiece, kPawn, kKnight, kBishop, kRook, kQueen, kKing };

// Counts kNoPiece as well, so that a ByPiece table has an entry for every code; kPieces holds just
// the six real ones.
inline constexpr int kPieceCodes = 7;
inline constexpr std::array kPieces = {kPawn, kKnight, kBishop, kRook, kQueen, kKing};
inline constexpr std::string_view kPieceLetters = " PNBRQK";

// The piece that a letter of either case names.
constexpr Piece PieceOfLetter(char letter) {
  // Each piece has two neighbouring places, so halving gives its index in kPieces: 'q' is at 9,
  // and 9 / 2 = 4 is kQueen.
  const std::size_t place = std::string_view("PpNnBbRrQqKk").find(letter);
  return place == std::string_view::npos ? kNoPiece : kPieces[place / 2];
}

using Square = int;

// clang-format off
enum : Square {
  // Numbered from 0 along the ranks, so the low three bits are the file and the next three the
  // rank: e4 is 28, file 4 and rank 3.
  kA1, kB1, kC1, kD1, kE1, kF1, kG1, kH1,
  kA2, kB2, kC2, kD2, kE2, kF2, kG2, kH2,
  kA3, kB3, kC3, kD3, kE3, kF3, kG3, kH3,
  kA4, kB4, kC4, kD4, kE4, kF4, kG4, kH4,
  kA5, kB5, kC5, kD5, kE5, kF5, kG5, kH5,
  kA6, kB6, kC6, kD6, kE6, kF6, kG6, kH6,
  kA7, kB7, kC7, kD7, kE7, kF7, kG7, kH7,
  kA8, kB8, kC8, kD8, kE8, kF8, kG8, kH8,
};
// clang-format on

enum : int { kFileA, kFileB, kFileC, kFileD, kFileE, kFileF, kFileG, kFileH };
enum : int { kRank1, kRank2, kRank3, kRank4, kRank5, kRank6, kRank7, kRank8 };

inline constexpr int kSquares = 64;

constexpr int FileOf(Square square) { return square & 7; }
constexpr int RankOf(Square square) { return square >> 3; }
// Nothing is checked: file 8 on the first rank gives 8, which is a2. Test file and rank with
// IsOnBoard before joining them, since afterwards the mistake no longer shows.
constexpr Square SquareAt(int file, int rank) { return rank * 8 + file; }
constexpr bool IsOnBoard(int file, int rank) {
  return file >= kFileA && file <= kFileH && rank >= kRank1 && rank <= kRank8;
}

// Mirroring flips three bits, so doing it twice gives the square back. XOR with 56 turns e1, 4,
// into e8, 60; XOR with 7 turns it into d1, 3.
constexpr Square MirrorRank(Square square) { return square ^ kA8; }
constexpr Square MirrorFile(Square square) { return square ^ kH1; }

// Squares and ranks as `side` sees them from its own end of the board: black's e1 is e8.
constexpr Square Relative(Side side, Square square) { return side == kWhite ? square : MirrorRank(square); }
constexpr int RelativeRank(Side side, Square square) { return RankOf(Relative(side, square)); }

constexpr int Forward(Side side) { return Signed(side, 8); }
// From the last rank this leaves the board, so callers make sure of the rank first.
constexpr Square Ahead(Side side, Square square) { return square + Forward(side); }
constexpr Square Behind(Side side, Square square) { return square - Forward(side); }
// For black the eighth rank is mirrored onto the first: file 4 gives 60, then 4, which is e1.
constexpr Square PromotionSquare(Side side, int file) { return Relative(side, SquareAt(file, kRank8)); }

constexpr int Distance(int a, int b) { return a > b ? a - b : b - a; }
constexpr int FileDistance(Square a, Square b) { return Distance(FileOf(a), FileOf(b)); }
constexpr int RankDistance(Square a, Square b) { return Distance(RankOf(a), RankOf(b)); }

template <typename Entry>
using BySquare = std::array<Entry, kSquares>;
template <typename Entry>
using BySide = std::array<Entry, 2>;
template <typename Entry>
using ByPiece = std::array<Entry, kPieceCodes>;

// A table, made by the compiler, of what `rule` answers for each square.
template <typename Rule>
constexpr auto TabulateSquares(Rule rule) {
  // The entry type is whatever the rule returns, so a rule that returns a table makes a table of
  // tables.
  BySquare<decltype(rule(Square{}))> table{};
  for (Square square = 0; square < kSquares; ++square) table[square] = rule(square);
  return table;
}

template <typename Rule>
constexpr auto TabulateSquarePairs(Rule rule) {
  // The outer table is indexed by `a` and the inner one by `b`, so an entry is read as [a][b].
  return TabulateSquares([=](Square a) { return TabulateSquares([=](Square b) { return rule(a, b); }); });
}

template <typename Rule>
constexpr auto TabulateSidesAndSquares(Rule rule) {
  // Black's table stands first to match the values of Side, so an entry is read as [side][square].
  return std::array{TabulateSquares([=](Square square) { return rule(kBlack, square); }),
                    TabulateSquares([=](Square square) { return rule(kWhite, square); })};
}

// A diagonal step covers a file and a rank at once, so the larger distance decides: a1 to c8 is 2
// files and 7 ranks, which makes 7 moves.
inline constexpr auto king_distance = TabulateSquarePairs(
    [](Square a, Square b) { return static_cast<unsigned char>(std::max(FileDistance(a, b), RankDistance(a, b))); });

// The number of moves that a king needs from one square to the other.
constexpr int KingDistance(Square a, Square b) { return king_distance[a][b]; }

constexpr bool IsFileLetter(char letter) { return letter >= 'a' && letter <= 'h'; }
constexpr bool IsRankDigit(char digit) { return digit >= '1' && digit <= '8'; }
constexpr char FileLetter(Square square) { return static_cast<char>('a' + FileOf(square)); }
constexpr char RankDigit(Square square) { return static_cast<char>('1' + RankOf(square)); }

// Square 0 gives "a1", so a caller with an en-passant square has to test for kNoEnPassant first.
inline std::string SquareName(Square square) { return {FileLetter(square), RankDigit(square)}; }

// The square whose name the text begins with.
constexpr std::optional<Square> ParseSquare(std::string_view text) {
  // The length is tested before the two characters are read. What follows them is ignored, and an
  // upper-case file letter is refused; "e3" gives 20.
  if (text.size() < 2 || !IsFileLetter(text[0]) || !IsRankDigit(text[1])) return std::nullopt;
  return SquareAt(text[0] - 'a', text[1] - '1');
}

}  // namespace pellik
