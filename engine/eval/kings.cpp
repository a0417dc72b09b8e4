/*
 * Rates each king from its own side's view and takes black's total from white's. With few pieces
 * and some pawns left, a king is scored by its square; otherwise it pays for a shut-in rook and,
 * when the opponent has the force for an attack, for danger. That danger joins the shelter from
 * the pawn hash entry with the opponent's tropism, so the piece terms must be added up first. The
 * test for an offered piece stands apart and looks at nothing but the board.
 */
#include "engine/eval/kings.h"

#include "engine/eval/terms.h"
#include "engine/state/shared_block.h"

namespace pellik {
namespace {

// In the ending the king belongs where the pawns are.
template <Side us>
int ScoreActiveKing(const Position& position) {
  const Bitboard pawns = position.Both(kPawn);
  const Square king = Relative(us, position.King(us));
  // A board without pawns would take this table too, but ScoreKing asks only while pawns are left.
  if ((pawns & files_e_to_h) == 0) return terms.king_square_queen_side_pawns[king];
  if ((pawns & files_a_to_d) == 0) return terms.king_square_king_side_pawns[king];
  return terms.king_square[king];
}

// By the square of the king: where its own rook would be shut in.
constexpr auto trapped_rook_mask = TabulateSidesAndSquares([](Side side, Square king) -> Bitboard {
  switch (Relative(side, king)) {
    case kA1: return Relative(side, SetMask(kA2));
    case kB1: return Relative(side, SetMask(kA2, kA1));
    case kC1: return Relative(side, SetMask(kA2, kA1, kB1));
    case kF1: return Relative(side, SetMask(kH2, kH1, kG1));
    case kG1: return Relative(side, SetMask(kH2, kH1));
    case kH1: return Relative(side, SetMask(kH2));
    default: return 0;
  }
});

bool HasQueenAndRook(const Position& position, Side side) {
  return position.Has(side, kQueen) && position.Has(side, kRook);
}

// The engine's own king has taken the offered piece and let the h-file open.
template <Side us>
bool HasTakenTrojanHorse(const Position& position) {
  return shared.trojan_check && shared.root_wtm == us && FileOf(position.King(us)) >= kFileE &&
         (position.Both(kPawn) & FileMask(kFileH)) == 0 && HasQueenAndRook(position, Opponent(us));
}

// A king that may still castle is judged by the best place it can get to, but never counts as quite safe.
template <Side us>
int JudgeShelter(const Position& position, const PawnHashEntry& pawns, PlyState state) {
  static constexpr std::array kGroupOfFile = {kQueenSideShelter, kQueenSideShelter, kQueenSideShelter,
                                              kFileDShelter,     kFileEShelter,     kKingSideShelter,
                                              kKingSideShelter,  kKingSideShelter};
  const auto shelter = [&](ShelterGroup group) -> int { return pawns.shelter[group][us]; };
  if (!state.MayCastle(us)) return shelter(kGroupOfFile[FileOf(position.King(us))]);
  // Lower values mean better shelter, hence the minimum. With 6 on the e-file and 1 on a king side
  // still open to castling, the best is 1, which the floor raises to 3.
  int best = shelter(kFileEShelter);
  if (state.MayCastle(us, kKingSide)) best = std::min(best, shelter(kKingSideShelter));
  if (state.MayCastle(us, kQueenSide)) best = std::min(best, shelter(kQueenSideShelter));
  return std::max(best, 3);
}

// An enemy pawn touching the king or the square ahead of it counts: a king on g1 looks at the f-,
// g- and h-files up to the third rank. The rank limit also keeps the square ahead on the board.
template <Side us>
bool IsPawnAtTheGate(const Position& position) {
  const Square king = position.King(us);
  return RelativeRank(us, king) <= kRank2 &&
         ((king_attacks[king] | king_attacks[Ahead(us, king)]) & position.Men(Opponent(us), kPawn)) != 0;
}

// Both ratings are capped to fit the table before they index it. Shelter also counts by itself: a
// value of 4 adds 24 against a queen and 20 without one.
template <Side us>
int MeasureDanger(const Position& position, const PawnHashEntry& pawns, PlyState state, int their_tropism) {
  const int shelter = std::min(JudgeShelter<us>(position, pawns, state), kSafetyLevels - 1);
  const int tropism = std::clamp(their_tropism + (IsPawnAtTheGate<us>(position) ? 3 : 0), 0, kSafetyLevels - 1);
  return king_safety_table[shelter][tropism] + shelter * (position.Has(Opponent(us), kQueen) ? 6 : 5) +
         (HasTakenTrojanHorse<us>(position) ? terms.trojan_threat : 0);
}

// With all pawns on one wing, the king that is nearer to an unguarded pawn wins it.
template <Side us>
int ScorePawnEnding(const Position& position, const PawnHashEntry& pawns) {
  constexpr Side them = Opponent(us);
  const bool on_both_wings = (position.Both(kPawn) & files_a_to_d) != 0 && (position.Both(kPawn) & files_e_to_h) != 0;
  if (on_both_wings || pawns.HasProtectedPassedPawn(them)) return 0;
  const Bitboard their_pawns = position.Men(them, kPawn);
  // Seven is the longest king walk on the board, and it stands when pawns guard all the enemy
  // pawns.
  int distance = 7;
  for (const Square pawn : SquaresOf(their_pawns & ~PawnAttacks(them, their_pawns))) {
    distance = std::min(distance, KingDistance(position.King(us), pawn));
  }
  return terms.won_pawn_ending[distance];
}

template <Side us>
int ScoreKing(const Survey& survey, PlyState state, int their_tropism) {
  const auto& [position, material, pawns] = survey;
  int score = 0;
  if (material.few_pieces && position.Both(kPawn) != 0) {
    score += ScoreActiveKing<us>(position);
  } else {
    if ((trapped_rook_mask[us][position.King(us)] & position.Men(us, kRook)) != 0) score -= terms.rook_trapped;
    // `dangerous` is indexed by the attacker, so our king asks about the opponent.
    if (material.dangerous[Opponent(us)]) score -= MeasureDanger<us>(position, pawns, state, their_tropism);
  }
  if (material.units == 0) score += ScorePawnEnding<us>(position, pawns);
  return score;
}

// Written for the king side; `wing` turns a square to the side meant.
bool IsTrojanAttackOn(const Position& position, Side us, Square (*wing)(Square)) {
  const Side them = Opponent(us);
  // The square is turned to our side first and then to the wing: for black on the queen side, g4
  // becomes g5 and then b5.
  const auto at = [&](Square square) { return wing(Relative(us, square)); };
  return HasQueenAndRook(position, them) && Contains(SetMask(at(kG1), at(kH1)), position.King(us)) &&
         Contains(position.Men(them, kKnight) | position.Men(them, kBishop), at(kG4)) &&
         position.Has(us, kPawn, at(kH3)) && position.Has(them, kPawn, at(kH5));
}

}  // namespace

// Tropism is kept under the side that exerts it, so each king is handed the other side's figure.
int ScoreKings(const Survey& survey, PlyState state, const BySide<int>& tropism) {
  return ScoreKing<kWhite>(survey, state, tropism[kBlack]) - ScoreKing<kBlack>(survey, state, tropism[kWhite]);
}

bool IsTrojanAttackOnBoard(const Position& position) {
  return std::ranges::any_of(kSides, [&](Side side) {
    return IsTrojanAttackOn(position, side, [](Square square) { return square; }) ||
           IsTrojanAttackOn(position, side, MirrorFile);
  });
}

}  // namespace pellik
