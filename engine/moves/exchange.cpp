#include "engine/moves/exchange.h"

namespace pellik {
namespace {

constexpr int kMostCaptures = 32;

// The men that bear on one square, and those that come to as the ones in front are used up.
class Battle {
 public:
  Battle(const Position& position, Move move)
      : position_(position), square_(move.to()), occupied_(position.Occupied() ^ SetMask(move.from())) {
    // Nothing is looked for behind a king.
    attackers_ =
        CollectAttackers(position, square_, move.piece() == kKing ? position.Occupied() : occupied_) & occupied_;
  }

  // Spends the cheapest attacker of `side` and answers its kind; kNoPiece when the side has none.
  Piece Recapture(Side side) {
    if ((attackers_ & position_.Men(side)) == 0) return kNoPiece;
    Piece piece = kPawn;
    while ((attackers_ & position_.Men(side, piece)) == 0) piece = static_cast<Piece>(piece + 1);

    const Bitboard men = attackers_ & position_.Men(side, piece);
    occupied_ ^= men & -men;
    if (piece == kPawn || piece == kBishop || piece == kQueen) {
      attackers_ |= BishopAttacks(square_, occupied_) & position_.bishops_queens;
    }
    if (piece == kRook || piece == kQueen) attackers_ |= RookAttacks(square_, occupied_) & position_.rooks_queens;
    attackers_ &= occupied_;
    return piece;
  }

 private:
  const Position& position_;
  Square square_;
  Bitboard occupied_;
  Bitboard attackers_;
};

}  // namespace

template <Side us>
int EvaluateExchange(const Position& position, Move move) {
  // gain[n] is the balance for the side that makes capture n, if that were the last.
  std::array<int, kMostCaptures> gain;
  gain[0] = exchange_values[position.PieceOn(Opponent(us), move.to())];
  int last = 0;

  Battle battle(position, move);
  Piece exposed = move.piece();
  for (Side side = Opponent(us);; side = Opponent(side)) {
    const Piece capturer = battle.Recapture(side);
    if (capturer == kNoPiece) break;
    gain[last + 1] = exchange_values[exposed] - gain[last];
    ++last;
    exposed = capturer;
  }

  // Either side may decline to recapture.
  int result = gain[last];
  while (last > 0) result = std::min(gain[--last], -result);
  return result;
}

template int EvaluateExchange<kWhite>(const Position&, Move);
template int EvaluateExchange<kBlack>(const Position&, Move);

}  // namespace pellik
