#include "engine/eval/material.h"

#include "engine/eval/terms.h"
#include "engine/state/shared_block.h"

namespace pellik {
namespace {

constexpr int kMinorUnits = piece_units[kBishop];
constexpr int kRookUnits = piece_units[kRook];

int Minors(const Position& position, Side side) {
  return position.Count(side, kKnight) + position.Count(side, kBishop);
}
int Majors(const Position& position, Side side) {
  return position.Count(side, kRook) + 2 * position.Count(side, kQueen);
}

int MinorsAhead(const Position& position) { return Minors(position, kWhite) - Minors(position, kBlack); }
int MajorsAhead(const Position& position) { return Majors(position, kWhite) - Majors(position, kBlack); }

bool HasDarkBishop(const Position& position, Side side) { return (position.Men(side, kBishop) & dark_squares) != 0; }

// Knights and queens gain from a full board, rooks from an empty one.
int ScoreImbalance(const Position& position, Side us) {
  const int pawns = position.Count(kPawn);
  const int knights = position.Count(us, kKnight);
  int score = position.Count(us, kRook) * (32 - 2 * pawns);
  if (knights > 0) score += 2 * pawns - (knights == 1 ? 16 : 27);
  if (position.Count(us, kBishop) > 1) score += 13;
  if (position.Count(us, kQueen) > 0) score += Minors(position, kWhite) + Minors(position, kBlack) + pawns;
  return score;
}

// Pawns do not make up for a piece, nor a rook for two; only the exchange is a fair trade.
int ScoreBadTrade(const Position& position) {
  const int units_ahead = position.Units(kWhite) - position.Units(kBlack);
  if (units_ahead == 0 || Distance(units_ahead, 0) == kRookUnits - kMinorUnits) return 0;
  if (MajorsAhead(position) == 0 && MinorsAhead(position) == 0) return 0;
  return units_ahead > 0 ? terms.bad_trade : -terms.bad_trade;
}

bool CanPiecesAloneWin(const Position& position, Side us) {
  const Side them = Opponent(us);
  const int ours = position.Units(us);
  const int theirs = position.Units(them);
  if (ours - theirs <= kMinorUnits && (ours <= kMinorUnits || Contains(not_edge_mask, position.King(them))))
    return false;
  if (ours != 2 * kMinorUnits) return true;
  // Of two minor pieces against one, only the bishops beat a knight; two knights do not mate a bare king.
  if (theirs == kMinorUnits) return !position.Has(us, kKnight) && position.Has(them, kKnight);
  return position.Has(us, kBishop) || theirs > 0 || position.Has(them, kPawn);
}

// The rook file whose promotion square the bishop controls.
int RookFileOfBishop(const Position& position, Side us) {
  const bool counts_as_dark = HasDarkBishop(position, us) && !HasDarkBishop(position, Opponent(us));
  return Contains(dark_squares, PromotionSquare(us, kFileA)) == counts_as_dark ? kFileA : kFileH;
}

// Pawns on one rook file, alone or with the wrong bishop, do not win when the other king gets to the corner first.
bool IsRookPawnDraw(const Position& position, Side us) {
  const Bitboard pawns = position.Men(us, kPawn);
  if ((pawns & files_b_to_g) != 0 || position.Units(us) > kMinorUnits || position.Has(us, kKnight)) return false;
  if ((pawns & FileMask(kFileA)) != 0 && (pawns & FileMask(kFileH)) != 0) return false;
  const Square pawn = MostAdvanced(us, pawns);
  if (position.Has(us, kBishop) && FileOf(pawn) == RookFileOfBishop(position, us)) return false;

  const Square corner = PromotionSquare(us, FileOf(pawn));
  const int our_tempo = shared.side_to_move == us ? 1 : 0;  // the game's side to move, not the node's
  const int their_king = KingDistance(position.King(Opponent(us)), corner) - (1 - our_tempo);
  const int our_king = KingDistance(position.King(us), corner) - our_tempo;
  return their_king <= 1 || (their_king < our_king && their_king < RankDistance(pawn, corner) - our_tempo);
}

// Rook and pawn against rook is drawn with the defender in front of the pawn or the attacker's king away from it.
bool IsRookEndingDraw(const Position& position, Side us) {
  const Side them = Opponent(us);
  if (position.Count(us, kPawn) != 1 || position.Has(them, kPawn)) return false;
  if (position.Units(us) != kRookUnits || position.Units(them) != kRookUnits) return false;
  const Square pawn = FindLowestBit(position.Men(us, kPawn));
  const Square king = position.King(us);
  return Contains(passed_mask[us][pawn], position.King(them)) || FileDistance(king, pawn) > 1 ||
         RelativeRank(us, king) < RelativeRank(us, pawn);
}

bool CanSideWin(const Position& position, Side us) {
  if (!position.Has(us, kPawn)) return CanPiecesAloneWin(position, us);
  // A piece can be given up for a single pawn.
  if (position.Units(us) == 0 && position.Count(us, kPawn) == 1 && position.Units(Opponent(us)) > 0) return false;
  return !IsRookPawnDraw(position, us) && !IsRookEndingDraw(position, us);
}

// Highest in the two corners of the bishop's colour.
constexpr auto mate_corner_light =
    TabulateSquares([](Square at) { return std::min(99, 30 + 10 * Distance(FileOf(at), RankOf(at))); });
constexpr auto mate_corner_dark = TabulateSquares([](Square at) { return mate_corner_light[MirrorRank(at)]; });

constexpr auto lone_king_centre = TabulateSquares([](Square at) {
  const auto from_centre = [](int line) { return line <= 3 ? 3 - line : line - 4; };
  return 100 + 20 * std::max(0, from_centre(FileOf(at)) + from_centre(RankOf(at)) - 1);
});

}  // namespace

int EstimateMaterialBalance(const Position& position) {
  return position.material_evaluation + ScoreImbalance(position, kWhite) - ScoreImbalance(position, kBlack) +
         ScoreBadTrade(position);
}

BySide<bool> JudgeWinningChances(const Position& position) {
  constexpr int kAlwaysEnoughUnits = 13;
  if (position.Units(kWhite) >= kAlwaysEnoughUnits || position.Units(kBlack) >= kAlwaysEnoughUnits) return {true, true};

  // An extra exchange does not win without a pawn.
  const bool is_exchange_ending = MajorsAhead(position) != 0 && MajorsAhead(position) == -MinorsAhead(position);
  const auto can_win = [&](Side side) {
    return (!is_exchange_ending || position.Has(side, kPawn)) && CanSideWin(position, side);
  };
  return {can_win(kBlack), can_win(kWhite)};
}

int ScoreLoneKingMate(const Position& position, Side winner) {
  const Square lone_king = position.King(Opponent(winner));
  const bool is_bishop_and_knight = position.Units(winner) == 2 * kMinorUnits && position.Count(winner, kBishop) == 1;
  if (is_bishop_and_knight && position.Units(Opponent(winner)) == 0) {
    return HasDarkBishop(position, winner) ? mate_corner_dark[lone_king] : mate_corner_light[lone_king];
  }
  return lone_king_centre[lone_king] - terms.king_king_tropism * (KingDistance(position.King(winner), lone_king) - 3);
}

}  // namespace pellik
