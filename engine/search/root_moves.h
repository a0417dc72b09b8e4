// The list of root moves: made before a think, handed out pass by pass, and kept in the order of promise.
#pragma once

#include "engine/search/picker.h"
#include "engine/state/shared_block.h"

namespace pellik {

// Lists the legal moves of the root tree's position at kRootPly, less those that the tablebases rule out, in the order
// of a capture search. Also decides whether the first is an easy move.
void BuildRootMoveList(Side wtm);

// Makes the move the first of the list, if it is in it.
bool PromoteRootMove(Move move);

int CountRootMoves(RootMoveStatus status);

// The next move of the pass, noted in `block` as the one it works under; none when the pass is over or time is up.
// `nodes` is the count of the root tree. Any thread may call this and the next two.
PickedMove PickNextRootMove(SearchTree& block, std::uint64_t nodes);

// The move has been searched on `block`, whose line for it is in best_line[kRootPly]. If its value is the best of
// the pass so far, it becomes the first move and its line the principal variation.
void RecordRootResult(SearchTree& block, Move move, int value, std::uint64_t nodes_spent, const Node& node);

// For a move whose search was cut short: it will be picked again.
void ReturnRootMove(Move move);

// After an iteration: the moves that took the most effort to refute are the likeliest to become best.
void ReorderRootMoves();

}  // namespace pellik
