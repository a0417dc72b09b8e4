// The terms for the knights, bishops, rooks and queens. Every score here is white's less black's.
#pragma once

#include "engine/eval/survey.h"

namespace pellik {

struct PieceScores {
  int blocked = 0;
  int knights = 0;
  int bishops = 0;
  int rooks = 0;
  int queens = 0;
  BySide<int> tropism{};  // how hard each side bears on the other's king: for the king terms

  int Sum() const { return blocked + knights + bishops + rooks + queens; }
};

PieceScores ScorePieces(const Survey& survey);

// Of the bishops and rooks: the costliest term.
int ScoreSliderMobility(const Position& position);

// For `us` alone: the c-pawn left behind its knight, and castling put off or given up since the root.
int ScoreDevelopment(const Position& position, Side us, PlyState root, PlyState node);

}  // namespace pellik
