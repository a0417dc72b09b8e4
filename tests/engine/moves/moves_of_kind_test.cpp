/*
 * Checks that generating the moves of one kind of piece to a set of squares gives what filtering
 * the whole pseudo-legal list gives, in a crowded position and after every one and two legal moves
 * from it.
 */
#include <gmock/gmock.h>

#include "engine/board/fen.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"

namespace pellik {
namespace {

// Sorting makes the order of generation irrelevant, while a move generated twice still shows.
std::vector<std::uint32_t> SortedWords(const MoveList& list, auto is_wanted) {
  std::vector<std::uint32_t> words;
  for (const Move move : list) {
    if (is_wanted(move)) words.push_back(move.word);
  }
  std::ranges::sort(words);
  return words;
}

void ExpectAgreement(const FullPosition& full) {
  for (const Piece piece : kPieces) {
    for (const Bitboard targets : {dark_squares, ~dark_squares, files_a_to_d}) {
      const auto fits = [=](Move move) { return move.piece() == piece && Contains(targets, move.to()); };
      EXPECT_EQ(SortedWords(GenPseudoLegalMoves(full, piece, targets), [](Move) { return true; }),
                SortedWords(GenPseudoLegalMoves(full), fits))
          << FormatFen(full);
    }
  }
}

TEST(MovesOfOneKind, AreThoseOfTheWholeListWithCastlingPromotionsAndEnPassant) {
  // This test runs without the engine fixture, so it must set up the slider attacks itself before
  // any move is generated.
  InitMagicAttacks();
  // Pawns on b7 and g2 are ready to promote, and a2-a4 lets the pawn on b4 take en passant.
  const FullPosition start = *ParseFen("r3k2r/1Ppp1pb1/bn3np1/3PN3/1p2q3/2N2Q2/P1PBBPpP/R3K2R w KQkq").position;
  ExpectAgreement(start);
  for (const Move move : GenLegalMoves(start)) {
    const FullPosition after = After(start, move);
    ExpectAgreement(after);
    for (const Move reply : GenLegalMoves(after)) ExpectAgreement(After(after, reply));
  }
}

}  // namespace
}  // namespace pellik
