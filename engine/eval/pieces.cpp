/*
 * Scores the knights, bishops, rooks and queens and gathers, along the way, how hard each side
 * bears on the enemy king. ScorePieces sets up one Attack for each side and hands it from one kind
 * of piece to the next; its tropism is complete only after both queen terms, because a queen also
 * changes the opponent's total. Slider mobility and development use no Attack and can be called on
 * their own. The helpers that are templates over the side answer for that side alone, and the
 * callers subtract black's part from white's.
 */
#include "engine/eval/pieces.h"

#include "engine/eval/terms.h"

namespace pellik {
namespace {

// Adds up one side's pressure on the enemy king. Only a side with enough pieces for an attack exerts any.
struct Attack {
  // Add does not test this: the callers ask before they add a piece.
  bool is_dangerous;
  Square target;
  // Can end below zero, and can change for a side that is not dangerous, since the enemy queen's
  // distance from her own king is set off against it.
  int tropism = 0;

  // Answers the score of a piece at that distance from the king.
  int Add(const ByDistance& weights, int distance) {
    // The weight goes to the king terms, the answer to the piece's own score. A knight at distance
    // 1 adds 3 to the tropism and answers 5; at distance 4 it adds 1 and answers -1.
    tropism += weights[distance];
    return 7 - 2 * distance;
  }

  int AddFrom(const ByDistance& weights, Square square) { return Add(weights, KingDistance(square, target)); }

  // A slider that bears on a square beside the king is as good as there.
  int AddSlider(const ByDistance& weights, Square square, Bitboard attacks) {
    return (attacks & king_attacks[target]) != 0 ? Add(weights, 1) : AddFrom(weights, square);
  }
};

template <Side us>
int ScoreBlockedPieces(const Position& position, bool few_pieces) {
  constexpr int kKnightShutsInRook = 12;
  int score = 0;
  if (!few_pieces) {
    const Bitboard centre_pawns = position.Men(us, kPawn) & Relative(us, SetMask(kD2, kE2));
    // A man of either colour in front of the pawn blocks it, so pawns on d2 and e2 that are both
    // blocked cost 24.
    score -= CountBits(ShiftAhead(us, centre_pawns) & position.Occupied()) * terms.blocked_centre;
    const Bitboard corner_rooks = position.Men(us, kRook) & Relative(us, SetMask(kA1, kH1));
    // Shifted sideways, a1 and h1 give b1 and g1, the squares where a knight shuts the rook in.
    score -= CountBits(ShiftSideways(corner_rooks) & position.Men(us, kKnight)) * kKnightShutsInRook;
  }
  const Bitboard pawns = position.Both(kPawn);
  const bool has_long_range = position.Has(us, kBishop) || position.Has(us, kRook);
  // A rook earns this as well as a bishop, and the pawns may be of either colour as long as both
  // wings have some. It is paid once, however many such pieces there are.
  if (has_long_range && (pawns & files_a_to_c) != 0 && (pawns & files_f_to_h) != 0) score += terms.bishop_over_knight;
  return score;
}

// The worse, the fewer moves it has, the more pawns can chase it and the further it is from the enemy king.
template <Side us>
int ScoreRimKnight(const Position& position, Square square) {
  // A square off the a-file is taken to lie on the h-file, so this must be asked for rim squares
  // only.
  const Bitboard wing = FileOf(square) == kFileA ? files_a_to_d : files_e_to_h;
  const int moves = CountBits(knight_attacks[square] & ~position.Men(us));
  const int chasers = CountBits(position.Men(Opponent(us), kPawn) & wing);
  const int remoteness = Contains(wing, position.King(Opponent(us))) ? 2 : 3;
  // With two moves, three chasing pawns and the king on the other wing this is 2 - 3 * 4 * 3 / 5 =
  // -5; with the king on the same wing, 2 - 3 * 4 * 2 / 5 = -2. A rim knight has at most four
  // moves, so the first factor never drops below 1.
  return 2 - (5 - moves) * (chasers + 1) * remoteness / 5;
}

template <Side us>
bool IsOutpost(const Position& position, Square square) {
  // An enemy pawn on this square would attack the very squares from which our pawns guard it,
  // hence the opponent's table for our own pawns.
  return (pawn_attacks[Opponent(us)][square] & position.Men(us, kPawn)) != 0 &&
         (pawn_approach_mask[Opponent(us)][square] & position.Men(Opponent(us), kPawn)) == 0;
}

template <Side us>
int ScoreKnights(const Position& position, Attack& attack) {
  // In the default table only the a- and h-files are this low; the first and last ranks between
  // them stand at -29, just above the limit.
  constexpr int kRimValue = -30;
  int score = 0;
  for (const Square square : SquaresOf(position.Men(us, kKnight))) {
    // Read without Relative, unlike the outposts: both sides share the board as it stands, so it
    // has to be symmetrical from rank to rank to treat them alike.
    score += terms.knight_square[square];
    if (terms.knight_square[square] <= kRimValue) {
      score += ScoreRimKnight<us>(position, square);
    } else if (IsOutpost<us>(position, square)) {
      score += terms.outpost[Relative(us, square)];
    }
    if (attack.is_dangerous) score += attack.AddFrom(terms.knight_tropism, square);
  }
  return score;
}

// On a7 or b8 with a pawn on b6 or c7, and likewise on the other wing.
template <Side us>
int CountTrappedBishops(const Position& position) {
  const Bitboard bishops = position.Men(us, kBishop) & Relative(us, SetMask(kA7, kB8, kG8, kH7));
  if (bishops == 0) return 0;
  // For white, a bishop on a7 steps back to a6 and then inwards to b6, one on b8 by way of b7 to
  // c7. The two halves of the board shift in opposite directions because inwards differs between
  // them.
  const Bitboard behind = ShiftAhead(Opponent(us), bishops);
  const Bitboard exits = ShiftTowardsFileH(behind & files_a_to_d) | ShiftTowardsFileA(behind & files_e_to_h);
  return CountBits(exits & position.Men(Opponent(us), kPawn));
}

template <Side us>
int ScoreBishops(const Position& position, Attack& attack) {
  int score = -CountTrappedBishops<us>(position) * terms.bishop_trapped;
  // Trapped bishops are charged in any case; what follows is only pressure on the king.
  if (!attack.is_dangerous) return score;
  // The side's own bishops and queens do not block, so a bishop behind its queen on a diagonal
  // still bears on the king.
  const Bitboard screens = position.Occupied() & ~(position.bishops_queens & position.Men(us));
  for (const Square square : SquaresOf(position.Men(us, kBishop))) {
    score += attack.AddSlider(terms.bishop_tropism, square, BishopAttacks(square, screens));
  }
  return score;
}

// The first man met in each direction belongs to the set, whatever its colour. SeesRookOnRank
// depends on that.
Bitboard RankAttacks(const Position& position, Square square) {
  return RookAttacks(square, position.Occupied()) & RankMask(RankOf(square));
}

template <Side us>
int ScoreRookFile(const Position& position, const PawnHashEntry& pawns, Square square) {
  const int file = FileOf(square);
  // With two open files, a rook on the d-file reads entry 8 * 2 + 3 = 19, which is 26. The row for
  // no open files is never read here.
  if (Contains(pawns.open_files, file)) return terms.rook_open_file[8 * CountBits(pawns.open_files) + file];

  int score = Contains(pawns.pawn_files[us], file) ? 0 : terms.rook_half_open_file;
  if (pawns.open_files != 0 && (RankAttacks(position, square) & SquaresOnFiles(pawns.open_files)) == 0) {
    score -= terms.rook_reaches_open_file;
  }
  if (!Contains(pawns.passed[kWhite] | pawns.passed[kBlack], file)) return score;
  for (const Side side : kSides) {
    // Each side's passed pawn is looked for in its own direction of advance, so a rook on e4
    // between a passed white pawn on e6 and a passed black one on e3 earns the bonus twice.
    if (Contains(pawns.passed[side], file) && (forward_mask[side][square] & position.Men(side, kPawn)) != 0) {
      score += terms.rook_behind_passed_pawn;
    }
  }
  return score;
}

// On the seventh rank, with pawns to attack there or a king to cut off.
template <Side us>
bool HoldsSeventhRank(const Position& position, Square square) {
  return RelativeRank(us, square) == kRank7 &&
         (RelativeRank(us, position.King(Opponent(us))) == kRank8 ||
          (position.Men(Opponent(us), kPawn) & RelativeRankMask(us, kRank7)) != 0);
}

template <Side us>
bool SeesRookOnRank(const Position& position, Square square) {
  return (RankAttacks(position, square) & position.Men(us, kRook)) != 0;
}

template <Side us>
int ScoreRooks(const Position& position, const PawnHashEntry& pawns, Attack& attack) {
  const Bitboard screens = position.Occupied() & ~(position.rooks_queens & position.Men(us));
  int score = 0;
  for (const Square square : SquaresOf(position.Men(us, kRook))) {
    score += ScoreRookFile<us>(position, pawns, square);
    if (HoldsSeventhRank<us>(position, square)) {
      // Each rook of a connected pair collects both bonuses, so two of them on the seventh make 2
      // * (24 + 10) = 68.
      score += terms.rook_on_seventh + (SeesRookOnRank<us>(position, square) ? terms.rooks_connected_on_seventh : 0);
    }
    if (attack.is_dangerous) score += attack.AddSlider(terms.rook_tropism, square, RookAttacks(square, screens));
  }
  return score;
}

// Far from the enemy king, with too many pawns in the way to get back quickly.
template <Side us>
bool IsQueenOffside(const Position& position, Square square) {
  const int king_file = FileOf(position.King(Opponent(us)));
  return position.Count(us, kPawn) > 4 &&
         ((FileOf(square) <= kFileB && king_file >= kFileF) || (FileOf(square) >= kFileG && king_file <= kFileC));
}

template <Side us>
int ScoreQueens(const Position& position, Attack& attack, Attack& their_attack) {
  static constexpr ByDistance queen_guard_tropism = {2, 2, 2, 1, 0, 0, -1, -1};
  int score = 0;
  for (const Square square : SquaresOf(position.Men(us, kQueen))) {
    score += terms.queen_square[square];
    if (HoldsSeventhRank<us>(position, square) && SeesRookOnRank<us>(position, square)) {
      score += terms.queen_and_rook_on_seventh;
    }
    if (IsQueenOffside<us>(position, square)) score -= terms.queen_offside;
    if (attack.is_dangerous) score += attack.AddFrom(terms.queen_tropism, square);
    // A queen within two squares of her own king takes 2 off the enemy's tropism; six or more
    // squares away she adds 1 to it. This holds even if the enemy is not dangerous.
    their_attack.tropism -= queen_guard_tropism[KingDistance(square, position.King(us))];
  }
  return score;
}

using Regions = std::array<Bitboard, 4>;

// The rings cover the board without overlapping, so each square is weighed once. Their order must
// match that of the weights, from the edge inwards.
constexpr Regions bishop_mobility_rings = {0xFF818181818181FF, 0x007E424242427E00, 0x00003C24243C0000,
                                           0x0000001818000000};
constexpr Regions rook_mobility_files = {FileMask(kFileA) | FileMask(kFileH), FileMask(kFileB) | FileMask(kFileG),
                                         FileMask(kFileC) | FileMask(kFileF), FileMask(kFileD) | FileMask(kFileE)};

// The mobility of a slider that has neither more nor less than is usual.
constexpr int kUsualMobility = 16;

// The slider looks through its `partners`, and gains from lining up with them and from attacking a greater `prey`.
template <Side us, Piece piece>
int MeasureMobility(const Position& position, Square square, Bitboard partners, Bitboard prey) {
  constexpr const Regions& regions = piece == kBishop ? bishop_mobility_rings : rook_mobility_files;
  const Values<4>& weights = piece == kBishop ? terms.bishop_mobility : terms.rook_mobility;
  // The exclusive or removes the partners from the blockers only because they are all on the
  // board; a square not occupied would become a blocker instead.
  const Bitboard attacks = Attacks<piece>(square, position.Occupied() ^ partners);
  // The slider's own square counts too: a bishop on c1 shut in by its pawns on b2 and d2 still has
  // a mobility of 1.
  const Bitboard reach = (attacks & ~(position.Men(us) ^ partners)) | SetMask(square);
  int mobility = 4 * CountBits(attacks & prey) + 3 * CountBits(attacks & partners);
  for (std::size_t region = 0; region < regions.size(); ++region) {
    mobility += weights[region] * CountBits(reach & regions[region]);
  }
  return mobility;
}

template <Side us>
int ScoreBishopMobility(const Position& position) {
  constexpr Side them = Opponent(us);
  const Bitboard prey = position.Men(them, kKing) | position.Men(them, kQueen) | position.Men(them, kRook);
  int score = 0;
  int counted = 0;
  // The product for the first two bishops counted. Two of mobility 16 add 256 / 16 + 8 = 24 to
  // their single scores, while 40 and 30 would give 83 and are held to 70.
  std::int64_t pair = 1;
  for (const Square square : SquaresOf(position.Men(us, kBishop))) {
    const int mobility = MeasureMobility<us, kBishop>(position, square, position.Men(us, kQueen), prey);
    if (counted < 2) {
      // The default weights cannot give zero, as the bishop's own square counts. With other
      // weights such a bishop is passed over and does not count towards the pair.
      if (mobility == 0) continue;
      pair *= mobility;
      ++counted;
    }
    score += mobility - kUsualMobility;
  }
  // Two bishops are worth as much as they can both move.
  if (counted == 2) score += static_cast<int>(std::clamp<std::int64_t>(pair / kUsualMobility + 8, -1'000'000, 70));
  return score;
}

template <Side us>
int ScoreRookMobility(const Position& position) {
  const Bitboard partners = position.rooks_queens & position.Men(us);
  const Bitboard prey = position.Men(Opponent(us), kKing) | position.Men(Opponent(us), kQueen);
  int score = 0;
  for (const Square square : SquaresOf(position.Men(us, kRook))) {
    score += MeasureMobility<us, kRook>(position, square, partners, prey) - kUsualMobility;
  }
  // Scaled once for all the rooks, so rounding towards zero happens once: mobilities of 20 and 17
  // leave 5, which becomes 3.
  return score * 6 / 10;
}

int ScoreCastling(const Position& position, Side us, PlyState root, PlyState node) {
  const bool has_castled = node.castle[us] < 0;
  // Rights that were already gone at the root cost nothing; only what the search itself gives up
  // is charged.
  if (!root.MayCastle(us) || has_castled) return 0;
  if (node.castle[us] == root.castle[us]) return -terms.not_castled;
  // Against a queen, losing all rights costs 60 and losing one of two costs 30; without her it is
  // 20 and 10.
  const int loss = terms.lost_castling * (position.Has(Opponent(us), kQueen) ? 3 : 1);
  return node.castle[us] == kNoRights ? -loss : -loss / 2;
}

}  // namespace

PieceScores ScorePieces(const Survey& survey) {
  const auto& [position, material, pawns] = survey;
  Attack white = {material.dangerous[kWhite], position.King(kBlack)};
  Attack black = {material.dangerous[kBlack], position.King(kWhite)};
  // The members of a braced list are evaluated in order, so the tropism has to stay last: it is
  // read after every piece has been added.
  return {
      .blocked = ScoreBlockedPieces<kWhite>(position, material.few_pieces) -
                 ScoreBlockedPieces<kBlack>(position, material.few_pieces),
      .knights = ScoreKnights<kWhite>(position, white) - ScoreKnights<kBlack>(position, black),
      .bishops = ScoreBishops<kWhite>(position, white) - ScoreBishops<kBlack>(position, black),
      .rooks = ScoreRooks<kWhite>(position, pawns, white) - ScoreRooks<kBlack>(position, pawns, black),
      .queens = ScoreQueens<kWhite>(position, white, black) - ScoreQueens<kBlack>(position, black, white),
      .tropism = {black.tropism, white.tropism},
  };
}

int ScoreSliderMobility(const Position& position) {
  return ScoreBishopMobility<kWhite>(position) + ScoreRookMobility<kWhite>(position) -
         ScoreBishopMobility<kBlack>(position) - ScoreRookMobility<kBlack>(position);
}

int ScoreDevelopment(const Position& position, Side us, PlyState root, PlyState node) {
  // The e4 square is in the mask so that a pawn there spoils the match: only c2 and d4 without e4
  // qualify.
  const bool is_queen_pawn_game =
      (position.Men(us, kPawn) & Relative(us, SetMask(kC2, kD4, kE4))) == Relative(us, SetMask(kC2, kD4));
  const bool blocks_c_pawn = Contains(position.Men(us, kKnight) | position.Men(us, kBishop), Relative(us, kC3));
  return ScoreCastling(position, us, root, node) -
         (is_queen_pawn_game && blocks_c_pawn ? terms.thematic_development : 0);
}

}  // namespace pellik
