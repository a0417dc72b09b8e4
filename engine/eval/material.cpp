#include "engine/eval/material.h"

#include "engine/state/shared_block.h"

namespace pellik {
namespace {

constexpr int kMinorUnits = piece_units[kBishop];
constexpr int kRookUnits = piece_units[kRook];

int Minors(Census census, Side side) { return census.Count(side, kKnight) + census.Count(side, kBishop); }
int Majors(Census census, Side side) { return census.Count(side, kRook) + 2 * census.Count(side, kQueen); }

int MinorsAhead(Census census) { return Minors(census, kWhite) - Minors(census, kBlack); }
int MajorsAhead(Census census) { return Majors(census, kWhite) - Majors(census, kBlack); }

// Knights and queens gain from a full board, rooks from an empty one.
int ScoreImbalance(Census census, Side us) {
  const int pawns = census.Count(kPawn);
  const int knights = census.Count(us, kKnight);
  int score = census.Count(us, kRook) * (32 - 2 * pawns);
  if (knights > 0) score += 2 * pawns - (knights == 1 ? 16 : 27);
  if (census.Count(us, kBishop) > 1) score += 13;
  if (census.Count(us, kQueen) > 0) score += census.Count(kKnight) + census.Count(kBishop) + pawns;
  return score;
}

// Pawns do not make up for a piece, nor a rook for two; only the exchange is a fair trade.
int JudgeTrade(Census census) {
  const int units_ahead = census.Units(kWhite) - census.Units(kBlack);
  if (Distance(units_ahead, 0) == kRookUnits - kMinorUnits) return 0;
  if (MajorsAhead(census) == 0 && MinorsAhead(census) == 0) return 0;
  return std::clamp(units_ahead, -1, 1);
}

bool IsDangerous(Census census, Side side) {
  return (census.Count(side, kQueen) > 0 && census.Units(side) > 13) ||
         (census.Count(side, kRook) > 1 && census.Units(side) > 15);
}

int PieceMargin(Census census) {
  return 300 + 4 * (census.Count(kKnight) + census.Count(kBishop) + census.Count(kRook) + 2 * census.Count(kQueen));
}

int MobilityMargin(Census census) {
  const auto [fewer_bishops, more_bishops] =
      std::minmax({census.Count(kWhite, kBishop), census.Count(kBlack, kBishop)});
  const int for_pairs = more_bishops < 2 ? 0 : fewer_bishops == more_bishops ? 32 : 64;
  return 12 + 16 * (census.Count(kBishop) + census.Count(kRook)) + for_pairs;
}

bool HasDarkBishop(const Position& position, Side side) { return (position.Men(side, kBishop) & dark_squares) != 0; }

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

MaterialProfile ProfileMaterial(Census census) {
  const auto [fewer_units, more_units] = std::minmax({census.Units(kWhite), census.Units(kBlack)});
  MaterialProfile profile;
  profile.census = census;
  profile.imbalance = ScoreImbalance(census, kWhite) - ScoreImbalance(census, kBlack);
  profile.bad_trade = JudgeTrade(census);
  profile.units = fewer_units + more_units;
  profile.piece_margin = PieceMargin(census);
  profile.mobility_margin = MobilityMargin(census);
  profile.few_pieces = fewer_units <= 14;
  profile.dangerous = {IsDangerous(census, kBlack), IsDangerous(census, kWhite)};
  profile.may_be_drawn = more_units < 13;
  return profile;
}

BySide<bool> JudgeWinningChances(const Position& position) {
  // An extra exchange does not win without a pawn.
  const int majors_ahead = MajorsAhead(position.census);
  const bool is_exchange_ending = majors_ahead != 0 && majors_ahead == -MinorsAhead(position.census);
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
