/*
 * Picks the template for a side known only at run time, and plays moves on a lone position without
 * a search tree, where nothing is saved for taking them back.
 */
#include "engine/moves/make_move.h"

namespace pellik {

void PlayMove(SearchTree& tree, int ply, Move move, Side wtm) {
  wtm == kWhite ? PlayMove<kWhite>(tree, ply, move) : PlayMove<kBlack>(tree, ply, move);
}

void TakeBackMove(SearchTree& tree, int ply, Move move, Side wtm) {
  wtm == kWhite ? TakeBackMove<kWhite>(tree, ply, move) : TakeBackMove<kBlack>(tree, ply, move);
}

// `full` is a copy, so the caller's position stays as it was.
FullPosition After(FullPosition full, Move move) {
  Advance(full, move);
  return full;
}

void Advance(FullPosition& full, Move move) {
  // At ply 0, castling leaves no mark in the rights.
  full.wtm == kWhite ? making::ApplyMove<kWhite>(full.position, full.state, move, 0)
                     : making::ApplyMove<kBlack>(full.position, full.state, move, 0);
  full.wtm = Opponent(full.wtm);
}

}  // namespace pellik
