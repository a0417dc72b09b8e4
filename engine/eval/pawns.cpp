#include "engine/eval/pawns.h"

#include "engine/eval/terms.h"

namespace pellik {
namespace {

// The pawns as one side sees them.
template <Side us>
class PawnView {
 public:
  explicit PawnView(const Position& position)
      : ours_(position.Men(us, kPawn)), theirs_(position.Men(kThem, kPawn)), span_(FindSafeSpan()) {}

  Bitboard ours() const { return ours_; }

  int Defenders(Square square) const { return CountBits(GuardPosts(square) & ours_); }
  int OursOnFile(int file) const { return CountBits(ours_ & FileMask(file)); }

  bool IsIsolated(Square pawn) const { return (adjacent_files_mask[pawn] & ours_) == 0; }
  bool IsInDuo(Square pawn) const { return (neighbour_mask[pawn] & ours_) != 0; }
  bool IsPassed(Square pawn) const { return (passed_mask[us][pawn] & theirs_) == 0; }

  // A pawn is weak when it can neither advance to the guard of another nor be joined by one.
  bool IsWeak(Square pawn) const {
    for (const Square square : SquaresOf(forward_mask[us][pawn] & span_)) {
      if (Defenders(square) > 0 && Attackers(square) <= Defenders(square)) return false;
    }
    return (GuardPosts(pawn) & span_) == 0;
  }

  bool IsCandidate(Square pawn) const { return CanForceItsWay(pawn) || LeadsThreeAgainstTwo(FileOf(pawn)); }

  // A pawn blocked on the sixth rank becomes passed when the pawn that guards it can lure the blocker away.
  bool IsHiddenPassed(Square pawn) const {
    if (RelativeRank(us, pawn) != kRank6 || !Contains(theirs_, Ahead(us, pawn))) return false;
    const Bitboard ram = SetMask(pawn, Ahead(us, pawn));
    return std::ranges::any_of(std::array{ShiftTowardsFileA, ShiftTowardsFileH}, [&](auto aside) {
      return (aside(SetMask(Behind(us, pawn))) & ours_) != 0 && ((aside(ram) | aside(aside(ram))) & theirs_) == 0;
    });
  }

  // How little cover the file gives to a king behind it.
  int ShelterWeakness(int file) const {
    constexpr ByRank pawn_storm_value = {0, 0, 3, 2, 1, 0, 0, 0};
    const Bitboard own = ours_ & FileMask(file);
    const Bitboard enemy = theirs_ & FileMask(file);
    if ((own | enemy) == 0) return terms.open_shelter_file[file];
    const int half_open = terms.half_open_shelter_file[file];
    const int storm = enemy == 0 ? half_open / 2 : pawn_storm_value[RelativeRank(us, MostAdvanced(kThem, enemy))];
    return storm + (own == 0 ? half_open : std::min(RelativeRank(us, MostAdvanced(kThem, own)) - kRank2, 2));
  }

 private:
  static constexpr Side kThem = Opponent(us);

  // The squares from which a pawn of ours would guard `square`.
  static Bitboard GuardPosts(Square square) { return pawn_attacks[kThem][square]; }

  int Attackers(Square square) const { return CountBits(pawn_attacks[us][square] & theirs_); }
  int TheirsOnFile(int file) const { return CountBits(theirs_ & FileMask(file)); }
  bool IsBlocked(Square square) const { return Contains(ours_ | theirs_, Ahead(us, square)); }

  // The squares short of the seventh rank that our pawns hold, or reach without being outnumbered by pawns.
  Bitboard FindSafeSpan() const {
    Bitboard span = 0;
    for (const Square pawn : SquaresOf(ours_)) {
      for (Square square = pawn; RelativeRank(us, square) != kRank7; square = Ahead(us, square)) {
        span |= SetMask(square);
        if (IsBlocked(square) || Attackers(Ahead(us, square)) > Defenders(Ahead(us, square))) break;
      }
    }
    return span;
  }

  // On a half-open file, with as many helpers as there are pawns that can take it, and nothing beyond those.
  bool CanForceItsWay(Square pawn) const {
    if (TheirsOnFile(FileOf(pawn)) > 0 || IsIsolated(pawn) || Attackers(pawn) > 0) return false;
    int attackers = 1;
    int helpers = 0;
    Square square = pawn;
    for (; RelativeRank(us, square) != kRank7 && !IsBlocked(square); square = Ahead(us, square)) {
      helpers = CountBits(GuardPosts(square) & span_);
      attackers = Attackers(square);
      if (attackers > 0) break;
    }
    return attackers <= helpers && IsPassed(Ahead(us, square));
  }

  // The outermost of three pawns against no more than two on the middle file.
  bool LeadsThreeAgainstTwo(int file) const {
    const int inward = file <= kFileD ? 1 : -1;
    return OursOnFile(file + inward) > 0 && OursOnFile(file + 2 * inward) > 0 && TheirsOnFile(file) == 0 &&
           TheirsOnFile(file + inward) <= 2 && TheirsOnFile(file + 2 * inward) == 0 &&
           TheirsOnFile(file + 3 * inward) == 0;
  }

  Bitboard ours_;
  Bitboard theirs_;
  Bitboard span_;
};

int CountIslands(FileSet files) { return CountBits(files & ~(files << 1)); }

// Notes in the entry what the pawn may become.
template <Side us>
void ClassifyPawn(const PawnView<us>& view, Square pawn, PawnHashEntry& entry) {
  const FileSet file = 1 << FileOf(pawn);
  const bool is_guarded = view.Defenders(pawn) > 0;
  entry.pawn_files[us] |= file;
  if (is_guarded) entry.protected_balance += Signed(us, 1);
  if (view.IsPassed(pawn)) {
    entry.passed[us] |= file;
    if (is_guarded || view.IsInDuo(pawn)) entry.passed_flags |= PawnHashEntry::PassedFlag(us);
  } else if (view.IsCandidate(pawn)) {
    entry.candidates[us] |= file;
  }
  if (view.IsHiddenPassed(pawn)) entry.hidden_passed[us] |= file;
}

template <Side us>
void JudgeShelters(const PawnView<us>& view, PawnHashEntry& entry) {
  constexpr std::array<int, kShelterGroups> kFirstFile = {kFileF, kFileD, kFileC, kFileA};
  ByFile weakness;
  for (int file = kFileA; file <= kFileH; ++file) weakness[file] = view.ShelterWeakness(file);
  for (int group = 0; group < kShelterGroups; ++group) {
    const int file = kFirstFile[group];
    entry.shelter[group][us] = static_cast<std::uint8_t>(weakness[file] + weakness[file + 1] + weakness[file + 2]);
  }
}

template <Side us>
int ScorePawnStructure(const Position& position, PawnHashEntry& entry) {
  const PawnView<us> view(position);
  int score = 0;
  int weak_pawns = 0;
  for (const Square pawn : SquaresOf(view.ours())) {
    ClassifyPawn(view, pawn, entry);
    score += terms.pawn_square[Relative(us, pawn)];
    if (view.IsIsolated(pawn)) {
      ++weak_pawns;
      continue;
    }
    if (view.IsWeak(pawn)) ++weak_pawns;
    if (const int on_file = view.OursOnFile(FileOf(pawn)); on_file > 1) score -= terms.doubled_pawn[on_file];
    if (view.IsInDuo(pawn)) score += terms.pawn_duo;
  }
  JudgeShelters(view, entry);
  return score - terms.pawn_islands[CountIslands(entry.pawn_files[us])] - terms.weak_pawns[weak_pawns];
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
