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

int ScorePawns(const Survey& survey, Side wtm) {
  const auto& [position, material, pawns] = survey;
  int score = pawns.score + 5 * (kOpeningUnits - material.units) * pawns.protected_balance / kOpeningUnits;
  if ((pawns.passed[kWhite] | pawns.passed[kBlack] | pawns.outside) == 0) return score;

  score += ScalePassedPawns(material, ScorePassedPawns(survey));
  const bool faces_lone_king = (position.Units(kBlack) == 0 && pawns.passed[kWhite] != 0) ||
                               (position.Units(kWhite) == 0 && pawns.passed[kBlack] != 0);
  return faces_lone_king ? score + ScorePawnRaces(position, pawns, wtm) : score;
}

// Development matters to a side that has not castled at the root, and fades with the pieces.
int ScoreOpening(const Survey& survey, Side side, PlyState root, PlyState node) {
  if (!root.MayCastle(side)) return 0;
  const int development = ScoreDevelopment(survey.position, side, root, node);
  return std::min<int>(survey.material.units, kOpeningUnits) * development / kOpeningUnits;
}

int AddPieceTerms(const Survey& survey, PlyState state, int score, Window window) {
  if (!window.IsWithinReach(score, survey.material.piece_margin)) return score;
  const PieceScores pieces = ScorePieces(survey);
  score += pieces.Sum() + ScoreKings(survey, state, pieces.tropism);
  if (!window.IsWithinReach(score, survey.material.mobility_margin)) return score;
  return score + ScoreSliderMobility(survey.position);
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
  const MaterialProfile& material = LookUpMaterial(tree);
  const BySide<bool> can_win = material.may_be_drawn ? JudgeWinningChances(position) : BySide<bool>{true, true};
  int score = EstimateMaterialBalance(position, material) + Signed(wtm, terms.wtm_bonus);
  if (position.Both(kPawn) == 0 && std::max(position.Units(kWhite), position.Units(kBlack)) > piece_units[kBishop]) {
    return ScorePawnlessEnding(position, score, can_win);
  }

  const Survey survey = {position, material, LookUpPawns(tree)};
  const PlyState& root = tree.ply_state[kRootPly];
  const PlyState& state = tree.ply_state[ply];
  score += ScorePawns(survey, wtm);
  score += ScoreOpening(survey, kWhite, root, state) - ScoreOpening(survey, kBlack, root, state);

  // Where the score may yet be cut down to a draw, its distance from the window says nothing.
  if (!can_win[kWhite] || !can_win[kBlack]) window = {-kBeyondAnyScore, kBeyondAnyScore};
  score = AddPieceTerms(survey, state, score, window);

  if (material.may_be_drawn) score = LimitToWinningChances(ScaleForOppositeBishops(position, score), can_win);
  return ScaleForFiftyMoves(score, state.fifty_moves);
}

}  // namespace

// One body for the whole evaluation: the calls between its terms would cost as much as some of the terms.
[[gnu::flatten]] int EvaluatePosition(SearchTree& tree, int ply, Side wtm, int alpha, int beta) {
  ++tree.statistics.evaluations;
  const int score = ScoreForWhite(tree, ply, wtm, wtm == kWhite ? Window{alpha, beta} : Window{-beta, -alpha});
  // Whatever the terms have been set to, an evaluation must not pass for a mate.
  return std::clamp(Signed(wtm, score), -kMaxEvaluation, kMaxEvaluation);
}

int EvaluatePosition(SearchTree& tree, int ply, Side wtm) {
  return EvaluatePosition(tree, ply, wtm, -kBeyondAnyScore, kBeyondAnyScore);
}

}  // namespace pellik
