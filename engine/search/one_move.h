// The search of one move: how deep, and with which windows. The node search, the split points and the root share it.
// Throughout, `us` has already made the move on the tree.
#pragma once

#include "engine/eval/pawn_hash.h"
#include "engine/moves/king_lines.h"
#include "engine/moves/legality.h"
#include "engine/moves/make_move.h"
#include "engine/search/node.h"
#include "engine/search/picker.h"
#include "engine/search/quiescence.h"
#include "engine/search/transposition.h"
#include "engine/state/options.h"
#include "engine/state/shared_block.h"

namespace pellik {

// Extensions fade between twice and four times the depth of the iteration, so that no line goes on for ever.
inline int TaperExtension(int extension, int ply) {
  const int start = 2 * shared.iteration_depth;
  return ply <= start ? extension : extension * std::max(2 * start - ply, 0) / start;
}

template <Side us>
inline bool MayReduce(const SearchTree& tree, const Node& node, Move move) {
  const bool pushes_passed_pawn =
      move.piece() == kPawn && (passed_mask[us][move.to()] & tree.position.Men(Opponent(us), kPawn)) == 0;
  return node.depth - search_options.reduce_value - kOnePly >= search_options.reduce_min_depth &&
         !tree.ply_in_check[node.ply] && move.IsQuiet() && !pushes_passed_pawn;
}

// The depth that the move gains, or loses when it is late and dull. Also tells the next ply of a check.
template <Side us>
inline int ExtendOrReduce(SearchTree& tree, const Node& node, PickedMove picked, bool gives_check) {
  tree.ply_in_check[node.ply + 1] = gives_check;
  const bool is_only_reply = tree.ply_in_check[node.ply] && tree.MoveList(node.ply).size() == 1;

  int extension = 0;
  if (node.mate_threat) {
    extension += search_options.mate_extension;
    ++tree.statistics.mate_extensions;
  }
  if (gives_check) {
    extension += search_options.check_extension;
    ++tree.statistics.check_extensions;
  }
  if (is_only_reply) {
    extension += search_options.onerep_extension;
    ++tree.statistics.one_reply_extensions;
  }
  if (extension > 0) {
    extension = std::min(extension, kOnePly);
    return is_only_reply ? extension : TaperExtension(extension, node.ply);
  }

  if (picked.phase != Phase::kRemainingMoves) return 0;
  ++tree.statistics.late_moves;
  if (!MayReduce<us>(tree, node, picked.move)) return 0;
  ++tree.statistics.reductions;
  return -search_options.reduce_value;
}

// The value for `us` of the opponent's reply with `depth` left; below one ply, of the captures alone.
template <Side us>
inline int SearchReply(SearchTree& tree, int alpha, int beta, int depth, int ply) {
  return depth >= kOnePly ? -SearchNode<Opponent(us)>(tree, -beta, -alpha, depth, ply + 1, true)
                          : -SearchCaptures<Opponent(us)>(tree, -beta, -alpha, ply + 1);
}

// A reduced move that beats alpha has to do so again at the full depth.
template <Side us>
inline int SearchAndVerify(SearchTree& tree, const Node& node, int beta, int depth, bool is_reduced) {
  const int value = SearchReply<us>(tree, node.alpha, beta, depth, node.ply);
  if (!is_reduced || value <= node.alpha || depth < kOnePly) return value;
  return -SearchNode<Opponent(us)>(tree, -beta, -node.alpha, node.depth - kOnePly, node.ply + 1, true);
}

// Near the leaves, a move that leaves its side far below alpha in material is searched less.
enum class Futility { kNone, kOnePlyLess, kCapturesOnly };

template <Side us>
inline Futility JudgeFutility(const SearchTree& tree, const Node& node) {
  constexpr int kSurelyNoMate = kMateThreshold - 200;
  if (node.depth >= 5 * kOnePly || node.ply <= 4 || Distance(node.alpha, 0) >= kSurelyNoMate) return Futility::kNone;
  if (tree.ply_in_check[node.ply] || tree.ply_in_check[node.ply + 1]) return Futility::kNone;

  const auto lacks_half_of = [&](Piece piece) {
    return node.alpha >= tree.position.Material(us) + (piece_values[piece] + 1) / 2;
  };
  if (node.depth < 3 * kOnePly) return lacks_half_of(kBishop) ? Futility::kCapturesOnly : Futility::kNone;
  return lacks_half_of(kQueen) ? Futility::kOnePlyLess : Futility::kNone;
}

// A move after the first is expected to fail low, which a null window shows at little cost.
template <Side us>
inline int SearchLaterMove(SearchTree& tree, const Node& node, int extension) {
  const Futility futility = JudgeFutility<us>(tree, node);
  const int depth = node.depth + extension - (futility == Futility::kOnePlyLess ? 2 * kOnePly : kOnePly);
  const int value =
      SearchAndVerify<us>(tree, node, node.alpha + 1, futility == Futility::kCapturesOnly ? 0 : depth, extension < 0);
  if (value <= node.alpha || value >= node.beta) return value;
  return SearchReply<us>(tree, node.alpha, node.beta, std::max(depth, node.depth - kOnePly), node.ply);
}

// Asks early for the table entry of the position after a move, so that it has arrived when the move's turn comes.
// The key is right for all but the rare moves, which lose nothing by it.
template <Side us>
inline void PrefetchAfter(const Position& position, Move move) {
  const BySquare<Key>& keys = zobrist.piece_keys[us][move.piece()];
  PrefetchTransposition(TableKey(position, Opponent(us)) ^ keys[move.from()] ^ keys[move.to()] ^
                        zobrist.piece_keys[Opponent(us)][move.captured()][move.to()]);
}

// Below this depth the replies are capture searches, which do not use the table.
inline bool DoRepliesProbe(const Node& node) { return node.depth >= 2 * kOnePly; }

// Evasions are legal as generated. An illegal move counts as a node.
template <Side us>
inline bool AdmitMove(SearchTree& tree, int ply, const KingLines<us>& lines, Move move) {
  if (!lines.MayExposeKing(move) || tree.ply_in_check[ply] || LeavesKingSafe(tree.position, us, move)) return true;
  ++tree.node_count;
  return false;
}

// Makes the legal move, searches it and takes it back.
template <Side us>
inline int SearchMove(SearchTree& tree, const Node& node, const KingLines<us>& lines, PickedMove picked,
                      bool is_first) {
  tree.move_at_ply[node.ply] = picked.move;
  PlayMove<us>(tree, node.ply, picked.move);
  PrefetchPawnEntry(tree.position);
  if (DoRepliesProbe(node)) PrefetchTransposition(TableKey(tree.position, Opponent(us)));
  const bool gives_check = lines.MayGiveCheck(picked.move) && IsInCheck(tree.position, Opponent(us));
  const int extension = ExtendOrReduce<us>(tree, node, picked, gives_check);
  const int value = is_first
                        ? SearchAndVerify<us>(tree, node, node.beta, node.depth + extension - kOnePly, extension < 0)
                        : SearchLaterMove<us>(tree, node, extension);
  TakeBackMove<us>(tree, node.ply, picked.move);
  return value;
}

}  // namespace pellik
