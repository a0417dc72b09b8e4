/*
 * Scores passed pawns in two independent ways. ScorePassedPawns walks the files marked in the pawn
 * hash entry, looks up the leading pawn on each, and adds terms for blockade, king support and how
 * the pawns stand to one another. ScorePawnRaces looks for a decided ending: first a king that
 * escorts its pawn past a bare king, and failing that, a comparison of each side's fastest pawn
 * that the other king cannot catch.
 */
#include "engine/eval/passed_pawns.h"

#include "engine/eval/terms.h"

namespace pellik {
namespace {

// A set of files is walked like the squares of the first rank.
using EachFileOf = SquaresOf;

// With doubled pawns the front one stands for the file. Callers take their files from the passed
// set.
Square LeadingPawn(const Position& position, Side us, int file) {
  return MostAdvanced(us, position.Men(us, kPawn) & FileMask(file));
}

template <Side us>
int ScorePassedPawn(const Position& position, Square pawn, bool few_pieces) {
  const int rank = RelativeRank(us, pawn);
  const Square king = position.King(us);
  int score = terms.passed_pawn[rank];
  if (Contains(position.Men(Opponent(us)), Ahead(us, pawn))) score -= terms.blockaded_passed_pawn[rank];
  // Support needs our king on a neighbouring file, level with the pawn or ahead of it; a king on
  // the pawn's own file earns nothing here.
  if (few_pieces && FileDistance(king, pawn) == 1 && RelativeRank(us, king) >= rank) {
    score += terms.supported_passed_pawn[rank];
  }
  return score;
}

// Each pair is as strong as its rear pawn.
template <Side us>
int ScoreConnectedPawns(const Position& position, FileSet passed) {
  const auto rank_on = [&](int file) { return RelativeRank(us, LeadingPawn(position, us, file)); };
  int score = 0;
  // The shift leaves each file whose next file is passed as well, so b, c and d give the pairs b-c
  // and c-d.
  for (const int file : EachFileOf(passed & passed >> 1)) {
    score += terms.connected_passed_pawn[std::min(rank_on(file), rank_on(file + 1))];
  }
  return score;
}

// In a pawn ending, one outside pawn is no match for a protected passed pawn.
template <Side us>
int ScoreOutsidePawns(const Position& position, const PawnHashEntry& pawns) {
  if (pawns.outside == 0) return 0;
  const bool is_outweighed = position.Units(us) == 0 && pawns.HasProtectedPassedPawn(Opponent(us));
  const auto counted = [&](int flanks) { return flanks == 1 && is_outweighed ? 0 : flanks; };
  return counted(pawns.OutsidePassedFlanks(us)) * terms.outside_passed_pawn +
         counted(pawns.OutsideCandidateFlanks(us)) * terms.outside_passed_pawn / 2;
}

// A lone king cannot stop two pawns that are far apart.
template <Side us>
int ScoreSplitPawns(const Position& position, FileSet passed) {
  if (position.Units(Opponent(us)) > 0) return 0;
  // Pawns on the a- and e-files have three files between them and earn two terms; with one file
  // between, they earn none. The caller checks for several files, so the bit scans never meet an
  // empty set.
  const int inner_file_gap = FindHighestBit(passed) - FindLowestBit(passed) - 1;
  return std::max(inner_file_gap - 1, 0) * terms.split_passed_pawns;
}

template <Side us>
int ScorePassedPawnsOf(const Survey& survey) {
  const auto& [position, material, pawns] = survey;
  const FileSet passed = pawns.passed[us];
  int score = CountBits(pawns.hidden_passed[us]) * terms.hidden_passed_pawn + ScoreOutsidePawns<us>(position, pawns);
  if (passed == 0) return score;
  for (const int file : EachFileOf(passed)) {
    score += ScorePassedPawn<us>(position, LeadingPawn(position, us, file), material.few_pieces);
  }
  if (!HasSeveral(passed)) return score;
  return score + ScoreConnectedPawns<us>(position, passed) + ScoreSplitPawns<us>(position, passed);
}

// Whether our king, which stands ahead of the pawn, sees it through against the bare king.
bool DoesKingEscort(const Position& position, Side us, Square pawn, Side wtm) {
  const Square king = position.King(us);
  const Square their_king = position.King(Opponent(us));
  if (!Contains(files_b_to_g, pawn)) {
    const Square corner = PromotionSquare(us, FileOf(pawn));
    return FileDistance(king, pawn) == 1 && KingDistance(king, corner) < KingDistance(their_king, corner);
  }
  const bool is_one_rank_ahead = RankDistance(king, pawn) == 1;
  const bool is_nearer = KingDistance(king, pawn) < KingDistance(their_king, pawn);
  // A nearer king is enough from two ranks ahead of the pawn, or from one rank ahead once it is on
  // the sixth.
  if (is_nearer && (!is_one_rank_ahead || RelativeRank(us, king) == kRank6)) return true;
  const int ranks_apart = RankDistance(king, their_king);
  // Both distances must be even, as with kings on e4 and e6: two ranks and no files apart.
  const bool has_opposition = ranks_apart % 2 == 0 && FileDistance(king, their_king) % 2 == 0;
  return is_one_rank_ahead && (ranks_apart < 2 || wtm == us || has_opposition);
}

bool WinsAgainstBareKing(const Position& position, Side us, Side wtm) {
  if (position.Units() > 0 || position.Has(Opponent(us), kPawn)) return false;
  for (const Square pawn : SquaresOf(position.Men(us, kPawn))) {
    const bool is_king_ahead = RelativeRank(us, position.King(us)) > RelativeRank(us, pawn);
    if (is_king_ahead && DoesKingEscort(position, us, pawn, wtm)) return true;
  }
  return false;
}

struct Runner {
  // Above any real count: a pawn on its first square needs five moves, or six with its own king in
  // the way.
  static constexpr int kNone = 8;

  int moves = kNone;           // that the fastest unstoppable pawn needs
  bool hangs_on_move = false;  // whether the last pawn looked at is caught depends on who is to move
};

Runner FindRunner(const Position& position, Side us, FileSet passed, Side wtm) {
  Runner runner;
  if (position.Units(Opponent(us)) > 0) return runner;
  for (const int file : EachFileOf(passed)) {
    const Square pawn = LeadingPawn(position, us, file);
    const int moves = kRank8 - std::max<int>(RelativeRank(us, pawn), kRank3);  // the double step saves one
    const int king_moves = KingDistance(position.King(Opponent(us)), PromotionSquare(us, file));
    // With the pawn three moves from promotion and their king four from that square, the pawn gets
    // through if we move first and is caught if they do.
    runner.hangs_on_move = king_moves == moves + 1;
    if (king_moves <= moves + (wtm == us ? 0 : 1)) continue;

    // Our own king in the way costs a move, and on a rook file the race.
    const bool is_obstructed = Contains(forward_mask[us][pawn], position.King(us));
    if (is_obstructed && !Contains(files_b_to_g, pawn)) continue;
    runner.moves = std::min(runner.moves, moves + (is_obstructed ? 1 : 0));
  }
  return runner;
}

int ScoreRunner(Runner ours, Runner theirs) {
  // Equal counts score nothing, which also covers two sides without a runner.
  if (ours.moves >= theirs.moves || (ours.hangs_on_move && theirs.hangs_on_move)) return 0;
  const bool wins_race = theirs.moves == Runner::kNone || theirs.hangs_on_move;
  // A pawn one move from promotion adds 40 to the term, one five moves away adds nothing.
  return wins_race ? terms.pawn_can_promote + 50 - 10 * ours.moves : 0;
}

}  // namespace

int ScorePassedPawns(const Survey& survey) {
  return ScorePassedPawnsOf<kWhite>(survey) - ScorePassedPawnsOf<kBlack>(survey);
}

int ScorePawnRaces(const Position& position, const PawnHashEntry& pawns, Side wtm) {
  // When both sides have pawns the choice does not matter, since the escort test rejects a side
  // whose opponent has one.
  const Side pawn_side = position.Has(kWhite, kPawn) ? kWhite : kBlack;
  if (WinsAgainstBareKing(position, pawn_side, wtm)) return Signed(pawn_side, terms.pawn_can_promote);
  const Runner white = FindRunner(position, kWhite, pawns.passed[kWhite], wtm);
  const Runner black = FindRunner(position, kBlack, pawns.passed[kBlack], wtm);
  return ScoreRunner(white, black) - ScoreRunner(black, white);
}

}  // namespace pellik
