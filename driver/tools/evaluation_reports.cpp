/*
 * Prints the evaluation of the game position term by term, and compares the scores of positions
 * with those of their mirror images. Both go through EvaluateGamePosition, which scores the root
 * tree for the side to move. The breakdown then calls the scoring functions one by one on the same
 * position, while the symmetry test sets up each image as the game position and puts the original
 * back.
 */
#include "driver/tools/evaluation_reports.h"

#include "driver/console/command.h"
#include "driver/console/input.h"
#include "driver/game/game.h"
#include "driver/game/setup.h"
#include "engine/board/fen.h"
#include "engine/board/setup.h"
#include "engine/eval/evaluate.h"
#include "engine/eval/kings.h"
#include "engine/eval/material.h"
#include "engine/eval/passed_pawns.h"
#include "engine/eval/pawn_hash.h"
#include "engine/eval/pieces.h"
#include "engine/search/transposition.h"
#include "engine/state/number_text.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

int EvaluateGamePosition() {
  PrepareHashForThink(RootTree());
  return EvaluatePosition(RootTree(), kRootPly, shared.side_to_move);
}

void PrintTerm(std::string label, int score, const std::string& remark = "") {
  constexpr std::size_t kLabelWidth = 36;
  // Pads with dots to a fixed width: "rook evaluation" has 15 characters and gets 21 dots.
  label.resize(kLabelWidth, '.');
  const int shown = std::clamp(score, -kMaxEvaluation, kMaxEvaluation);
  PrintAndLog(kGeneral, "%s%s%s\n", label.c_str(), FormatScore(shown, kWhite).c_str(), remark.c_str());
}

// A side that may no longer castle gets no development score.
int ScoreDevelopmentOf(const FullPosition& full, Side side) {
  return full.state.MayCastle(side) ? ScoreDevelopment(full.position, side, full.state, full.state) : 0;
}

// Overwrites the game position, so the caller has to put its own back.
int Evaluate(const FullPosition& full) {
  SetGamePosition(full);
  return EvaluateGamePosition();
}

void CompareMirrorImages(const Command& line) {
  LoadFen(line.args);
  const FullPosition full = Reconcile(GamePosition().position.board, {}, shared.side_to_move);  // without castling
  shared.root_wtm = full.wtm;
  const int score = Evaluate(full);
  Print("score=%d\n", score);
  // Scores are from the mover's view, so an image with the colours exchanged must give the same
  // number, not its negative.
  const std::array mirrored = {Evaluate(Flop(full)), Evaluate(Flip(Flop(full))), Evaluate(Flip(full))};
  // Done before the early return, so that the game does not stay at the last image.
  StartGameFrom(full);
  if (std::ranges::count(mirrored, score) == std::ssize(mirrored)) return;

  Print("FEN = %s\n%s", line.Word(0).c_str(), DrawBoardAscii(full.position).c_str());
  const std::span<const std::string> operations = line.WordsFrom(2);
  // The distance test makes sure that a word follows "id" before it is read.
  if (const auto id = std::ranges::find(operations, "id"); operations.end() - id > 1) {
    PrintAndLog(kAlways, "id=%s  ", id[1].c_str());
  }
  PrintAndLog(kAlways, "wtm=%d  score=%d  %d (flop)  %d (flip)  %d (flop)\n", full.wtm, score, mirrored[0], mirrored[1],
              mirrored[2]);
}

}  // namespace

void PrintScoreBreakdown() {
  const FullPosition full = GamePosition();
  const Position& position = full.position;
  shared.root_wtm = Opponent(full.wtm);
  // The evaluation is for the side to move, and Signed turns it to white's view to match the terms
  // below.
  const int total = Signed(full.wtm, EvaluateGamePosition());

  const PawnHashEntry& pawns = LookUpPawns(RootTree());
  const Survey survey = {position, LookUpMaterial(RootTree()), pawns};
  const bool has_runners =
      (pawns.passed[kWhite] | pawns.passed[kBlack] | pawns.candidates[kWhite] | pawns.candidates[kBlack]) != 0;
  // Without passed or candidate pawns both passed pawn terms are zero, and their functions are not
  // called.
  const int passed = has_runners ? ScorePassedPawns(survey) : 0;
  const PieceScores pieces = ScorePieces(survey);

  PrintAndLog(kGeneral, "note: scores are for the white side\n");
  PrintTerm("material evaluation", EstimateMaterialBalance(position, survey.material));
  PrintTerm("development", ScoreDevelopmentOf(full, kWhite) - ScoreDevelopmentOf(full, kBlack));
  // The scaled score is followed by the unscaled one in pawns: 45 is shown as "(0.45)".
  PrintTerm("passed pawn evaluation", ScalePassedPawns(survey.material, passed), Format(" (%.2f)", passed / 100.0));
  PrintTerm("passed pawn race evaluation", has_runners ? ScorePawnRaces(position, pawns, full.wtm) : 0);
  PrintTerm("knight evaluation", pieces.knights);
  PrintTerm("bishop evaluation", pieces.bishops);
  PrintTerm("rook evaluation", pieces.rooks);
  PrintTerm("queen evaluation", pieces.queens);
  PrintTerm("king evaluation", ScoreKings(survey, full.state, pieces.tropism));
  PrintTerm("mobility evaluation", ScoreSliderMobility(position));
  PrintTerm("combined evaluation", pieces.blocked);
  // This comes from the full evaluation, not from adding up the terms above.
  PrintTerm("total evaluation", total);
}

void TestEvaluationSymmetry(const std::string& file_name) {
  File file(file_name, FileMode::kRead);
  if (!file) return Print("file %s does not exist.\n", file_name.c_str());
  while (const std::optional<std::string> text = ReadFileLine(file)) {
    const Command line(*text, " ;");
    if (line.Word(0) == "end") break;
    if (!line.args.empty()) CompareMirrorImages(line);
  }
}

}  // namespace pellik
