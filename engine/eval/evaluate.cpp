#include "engine/eval/evaluate.h"

#include "engine/eval/kings.h"
#include "engine/eval/material.h"
#include "engine/eval/passed_pawns.h"
#include "engine/eval/pawn_hash.h"
#include "engine/eval/pieces.h"
#include "engine/eval/terms.h"
#include "engine/state/shared_block.h"

namespace pellik {
namespace {

// The piece units of both sides at the start of a game.
constexpr int kOpeningUnits = 62;

constexpr int kBeyondAnyScore = 1'000'000'000;

// The caller's window, from white's view.
struct Window {
  int low;
  int high;

  bool IsWithinReach(int score, int margin) const { return score - margin < high && score + margin > low; }
};

int DrawScore() { return shared.side_draw_score[kWhite]; }

// Without pawns there is nothing to do but to mate.
int ScorePawnlessEnding(const Position& position, int score, BySide<bool> can_win) {
  for (const Side side : kSides) {
    if (position.Material(side) > 0) score += Signed(side, ScoreLoneKingMate(position, side));
  }
  for (const Side side : kSides) {
    if (!can_win[side] && Signed(side, score - DrawScore()) > 0) score /= 4;
  }
  return score;
}

int ScorePawns(const Position& position, const PawnHashEntry& pawns, Side wtm) {
  int score = pawns.score + 5 * (kOpeningUnits - position.Units()) * pawns.protected_balance / kOpeningUnits;
  if ((pawns.passed[kWhite] | pawns.passed[kBlack] | pawns.outside) == 0) return score;

  score += ScalePassedPawns(position, ScorePassedPawns(position, pawns));
  const auto faces_lone_king = [&](Side side) {
    return pawns.passed[side] != 0 && position.Units(Opponent(side)) == 0;
  };
  if (faces_lone_king(kWhite) || faces_lone_king(kBlack)) score += ScorePawnRaces(position, pawns, wtm);
  return score;
}

// Development matters to a side that has not castled at the root, and fades with the pieces.
int ScoreOpening(const SearchTree& tree, int ply, Side side) {
  const PlyState root = tree.ply_state[kRootPly];
  if (!root.MayCastle(side)) return 0;
  const int development = ScoreDevelopment(tree.position, side, root, tree.ply_state[ply]);
  return std::min(tree.position.Units(), kOpeningUnits) * development / kOpeningUnits;
}

// About the most that the piece and king terms come to.
int PieceMargin(const Position& position) {
  return 300 +
         4 * (position.Count(kKnight) + position.Count(kBishop) + position.Count(kRook) + 2 * position.Count(kQueen));
}

int MobilityMargin(const Position& position) {
  const int white_bishops = position.Count(kWhite, kBishop);
  const int black_bishops = position.Count(kBlack, kBishop);
  const int for_pairs = std::max(white_bishops, black_bishops) < 2 ? 0 : white_bishops == black_bishops ? 32 : 64;
  return 12 + 16 * (position.Count(kBishop) + position.Count(kRook)) + for_pairs;
}

int AddPieceTerms(const Position& position, const PawnHashEntry& pawns, PlyState state, int score, Window window) {
  if (!window.IsWithinReach(score, PieceMargin(position))) return score;
  const PieceScores pieces = ScorePieces(position, pawns);
  score += pieces.Sum() + ScoreKings(position, pawns, state, pieces.tropism);
  if (!window.IsWithinReach(score, MobilityMargin(position))) return score;
  return score + ScoreSliderMobility(position);
}

bool HasOppositeBishops(const Position& position) {
  return position.Count(kWhite, kBishop) == 1 && position.Count(kBlack, kBishop) == 1 &&
         CountBits(position.Both(kBishop) & dark_squares) == 1;
}

// Bishops of opposite colours halve an advantage; with another piece on, or many more pawns, only its positional part.
int ScaleForOppositeBishops(const Position& position, int score) {
  const int units = position.Units(kWhite);
  if (units > 8 || units != position.Units(kBlack) || !HasOppositeBishops(position)) return score;
  const int white_pawns = position.Count(kWhite, kPawn);
  const int black_pawns = position.Count(kBlack, kPawn);
  const bool pawns_tell = std::max(white_pawns, black_pawns) >= 4 && Distance(white_pawns, black_pawns) >= 2;
  if (units == piece_units[kBishop] && !pawns_tell) return score / 2;
  return (score - position.material_evaluation) / 2 + position.material_evaluation;
}

// A side that cannot win is never better than a draw.
int LimitToWinningChances(int score, BySide<bool> can_win) {
  if (!can_win[kWhite]) score = std::min(score, DrawScore());
  if (!can_win[kBlack]) score = std::max(score, DrawScore());
  return score;
}

// An advantage melts away over the last ten moves before the fifty-move rule.
int ScaleForFiftyMoves(int score, int fifty_moves) {
  return fifty_moves <= 80 ? score : score * std::max(101 - fifty_moves, 0) / 20 + DrawScore();
}

int ScoreForWhite(SearchTree& tree, int ply, Side wtm, Window window) {
  const Position& position = tree.position;
  const BySide<bool> can_win = JudgeWinningChances(position);
  int score = EstimateMaterialBalance(position) + Signed(wtm, terms.wtm_bonus);
  if (position.Both(kPawn) == 0 && std::max(position.Units(kWhite), position.Units(kBlack)) > piece_units[kBishop]) {
    return ScorePawnlessEnding(position, score, can_win);
  }

  const PawnHashEntry& pawns = LookUpPawns(tree);
  score += ScorePawns(position, pawns, wtm) + ScoreOpening(tree, ply, kWhite) - ScoreOpening(tree, ply, kBlack);

  // Where the score may yet be cut down to a draw, its distance from the window says nothing.
  if (!can_win[kWhite] || !can_win[kBlack]) window = {-kBeyondAnyScore, kBeyondAnyScore};
  score = AddPieceTerms(position, pawns, tree.ply_state[ply], score, window);

  score = LimitToWinningChances(ScaleForOppositeBishops(position, score), can_win);
  return ScaleForFiftyMoves(score, tree.ply_state[ply].fifty_moves);
}

}  // namespace

int EvaluatePosition(SearchTree& tree, int ply, Side wtm, int alpha, int beta) {
  ++tree.statistics.evaluations;
  const int score = ScoreForWhite(tree, ply, wtm, wtm == kWhite ? Window{alpha, beta} : Window{-beta, -alpha});
  // Whatever the terms have been set to, an evaluation must not pass for a mate.
  return std::clamp(Signed(wtm, score), -kMaxEvaluation, kMaxEvaluation);
}

int EvaluatePosition(SearchTree& tree, int ply, Side wtm) {
  return EvaluatePosition(tree, ply, wtm, -kBeyondAnyScore, kBeyondAnyScore);
}

}  // namespace pellik
