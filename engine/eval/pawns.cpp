#include "engine/eval/pawns.h"

#include "engine/eval/terms.h"

namespace pellik {
namespace {

// The squares ahead of any square of the set, as `side` sees it.
constexpr Bitboard FillAhead(Side side, Bitboard set) {
  for (const int shift : {8, 16, 32}) set |= side == kWhite ? set << shift : set >> shift;
  return ShiftAhead(side, set);
}

constexpr FileSet FilesOf(Bitboard set) { return static_cast<FileSet>(set | FillAhead(kBlack, set)); }

constexpr Bitboard DoublePawnAttacks(Side side, Bitboard pawns) {
  return ShiftTowardsFileA(ShiftAhead(side, pawns)) & ShiftTowardsFileH(ShiftAhead(side, pawns));
}

// The pawns as one side sees them.
template <Side us>
struct PawnView {
  static constexpr Side them = Opponent(us);

  Bitboard ours;
  Bitboard theirs;
  Bitboard guarded = PawnAttacks(us, ours);
  // The squares that more of their pawns attack than ours guard.
  Bitboard outnumbered =
      (PawnAttacks(them, theirs) & ~guarded) | (DoublePawnAttacks(them, theirs) & ~DoublePawnAttacks(us, ours));
  Bitboard span = FindSafeSpan();
  Bitboard isolated = ours & ~ShiftSideways(SquaresOnFiles(FilesOf(ours)));
  Bitboard in_duo = ours & ShiftSideways(ours);
  Bitboard passed = ours & ~FillAhead(them, theirs | ShiftSideways(theirs));

  int OursOnFile(int file) const { return CountBits(ours & FileMask(file)); }
  int TheirsOnFile(int file) const { return CountBits(theirs & FileMask(file)); }
  int Attackers(Square square) const { return CountBits(pawn_attacks[us][square] & theirs); }

  // The squares short of the seventh rank that our pawns hold, or reach without being outnumbered.
  Bitboard FindSafeSpan() const {
    const Bitboard passable = ~(ours | theirs | outnumbered | RelativeRankMask(us, kRank7));
    Bitboard reached = ours & ~RelativeRankMask(us, kRank7);
    for (int rank = kRank2; rank < kRank6; ++rank) reached |= ShiftAhead(us, reached) & passable;
    return reached;
  }

  // Those that can neither advance to the guard of another pawn nor be joined by one.
  Bitboard FindWeakPawns() const {
    return isolated | (ours & ~FillAhead(them, span & guarded & ~outnumbered) & ~PawnAttacks(us, span));
  }

  // Those on half-open files that can be made into passed pawns.
  Bitboard FindCandidates() const {
    Bitboard candidates = 0;
    for (const Square pawn : SquaresOf(ours & ~passed & ~isolated & ~SquaresOnFiles(FilesOf(theirs)))) {
      if (CanForceItsWay(pawn) || LeadsThreeAgainstTwo(FileOf(pawn))) candidates |= SetMask(pawn);
    }
    return candidates;
  }

  // Where it first meets enemy pawns it has as many helpers, and there is no pawn beyond those.
  bool CanForceItsWay(Square pawn) const {
    if (Attackers(pawn) > 0) return false;
    int attackers = 1;
    int helpers = 0;
    Square square = pawn;
    for (; RelativeRank(us, square) != kRank7 && !Contains(ours, Ahead(us, square)); square = Ahead(us, square)) {
      helpers = CountBits(pawn_attacks[them][square] & span);
      attackers = Attackers(square);
      if (attackers > 0) break;
    }
    return attackers <= helpers && (passed_mask[us][Ahead(us, square)] & theirs) == 0;
  }

  // The outermost of three pawns against no more than two on the middle file.
  bool LeadsThreeAgainstTwo(int file) const {
    const int inward = file <= kFileD ? 1 : -1;
    return OursOnFile(file + inward) > 0 && OursOnFile(file + 2 * inward) > 0 && TheirsOnFile(file + inward) <= 2 &&
           TheirsOnFile(file + 2 * inward) == 0 && TheirsOnFile(file + 3 * inward) == 0;
  }

  // A pawn blocked on the sixth rank becomes passed when the pawn that guards it can lure the blocker away.
  Bitboard FindHiddenPassedPawns() const {
    const Bitboard blocked = ours & RelativeRankMask(us, kRank6) & ShiftAhead(them, theirs);
    const Bitboard sentries = theirs | ShiftAhead(them, theirs);  // seen from the sixth rank
    const auto from_one_side = [&](auto aside) {
      return aside(ShiftAhead(us, ours)) & ~aside(sentries | aside(sentries));
    };
    return blocked & (from_one_side(ShiftTowardsFileA) | from_one_side(ShiftTowardsFileH));
  }

  // How little cover the file gives to a king behind it.
  int ShelterWeakness(int file) const {
    static constexpr ByRank pawn_storm_value = {0, 0, 3, 2, 1, 0, 0, 0};
    const Bitboard own = Relative(us, ours) & FileMask(file);
    const Bitboard enemy = Relative(us, theirs) & FileMask(file);
    if ((own | enemy) == 0) return terms.open_shelter_file[file];
    const int half_open = terms.half_open_shelter_file[file];
    const int storm = enemy == 0 ? half_open / 2 : pawn_storm_value[RankOf(FindLowestBit(enemy))];
    return storm + (own == 0 ? half_open : std::min(RankOf(FindLowestBit(own)) - kRank2, 2));
  }
};

// Notes what the other terms need to know of the pawns.
template <Side us>
void DescribePawns(const PawnView<us>& view, PawnHashEntry& entry) {
  entry.pawn_files[us] = FilesOf(view.ours);
  entry.passed[us] = FilesOf(view.passed);
  entry.candidates[us] = FilesOf(view.FindCandidates());
  entry.hidden_passed[us] = FilesOf(view.FindHiddenPassedPawns());
  entry.protected_balance += Signed(us, CountBits(view.ours & view.guarded));
  if ((view.passed & (view.guarded | view.in_duo)) != 0) entry.passed_flags |= PawnHashEntry::PassedFlag(us);

  constexpr std::array<int, kShelterGroups> kFirstFile = {kFileF, kFileD, kFileC, kFileA};
  ByFile weakness;
  for (int file = kFileA; file <= kFileH; ++file) weakness[file] = view.ShelterWeakness(file);
  for (int group = 0; group < kShelterGroups; ++group) {
    const int file = kFirstFile[group];
    entry.shelter[group][us] = static_cast<std::uint8_t>(weakness[file] + weakness[file + 1] + weakness[file + 2]);
  }
}

int CountIslands(FileSet files) { return CountBits(files & ~(files << 1)); }

template <Side us>
int ScorePawnStructure(const Position& position, PawnHashEntry& entry) {
  const PawnView<us> view = {position.Men(us, kPawn), position.Men(Opponent(us), kPawn)};
  DescribePawns(view, entry);

  int score = CountBits(view.in_duo) * terms.pawn_duo - terms.weak_pawns[CountBits(view.FindWeakPawns())] -
              terms.pawn_islands[CountIslands(entry.pawn_files[us])];
  for (const Square pawn : SquaresOf(view.ours)) score += terms.pawn_square[Relative(us, pawn)];
  // Isolated pawns have paid enough as weak ones.
  const Bitboard doubled = view.ours & (FillAhead(kWhite, view.ours) | FillAhead(kBlack, view.ours));
  for (const Square pawn : SquaresOf(doubled & ~view.isolated))
    score -= terms.doubled_pawn[view.OursOnFile(FileOf(pawn))];
  return score;
}

// On how many flanks the outermost of `runners` lies at least `lead` files outside every enemy pawn.
int CountOutsideFlanks(FileSet runners, FileSet enemy_files, int lead) {
  if (runners == 0) return 0;
  const bool left = enemy_files == 0 || FindLowestBit(runners) <= FindLowestBit(enemy_files) - lead;
  const bool right = enemy_files == 0 || FindHighestBit(runners) >= FindHighestBit(enemy_files) + lead;
  return left && right && HasSeveral(runners) ? 2 : left || right ? 1 : 0;
}

// An outside pawn counts only when the other side has none of its kind.
void NoteOutsidePawns(PawnHashEntry& entry, const BySide<FileSet>& runners, int lead, int (*shift)(Side)) {
  const auto flanks = [&](Side side) {
    return CountOutsideFlanks(runners[side], entry.pawn_files[Opponent(side)], lead);
  };
  for (const Side side : kSides) {
    if (flanks(Opponent(side)) == 0) entry.outside |= flanks(side) << shift(side);
  }
}

}  // namespace

PawnHashEntry AnalysePawns(const Position& position) {
  constexpr int kPassedPawnLead = 2;
  constexpr int kCandidateLead = -1;
  PawnHashEntry entry{};
  entry.key = position.pawn_hash_key;
  entry.score = ScorePawnStructure<kWhite>(position, entry) - ScorePawnStructure<kBlack>(position, entry);
  entry.open_files = ~(entry.pawn_files[kWhite] | entry.pawn_files[kBlack]);
  NoteOutsidePawns(entry, entry.passed, kPassedPawnLead, PawnHashEntry::OutsidePassedShift);
  NoteOutsidePawns(entry, entry.candidates, kCandidateLead, PawnHashEntry::OutsideCandidateShift);
  return entry;
}

}  // namespace pellik
