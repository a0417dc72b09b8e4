/*
 * Draws, at compile time, the random numbers from which positions are hashed. InitZobristKeys
 * takes them from one Generator in a fixed order, and the Drawing keeps that generator as the last
 * key left it, so that DrawRandom continues the same sequence at run time.
 */
#include "engine/board/keys.h"

namespace pellik {
namespace {

// An additive lagged-Fibonacci generator with the lags 24 and 55.
class Generator {
 public:
  // The word at `j_` was renewed 24 draws earlier: the 25th draw has i_ at 30 and j_ at 54, where
  // the first draw left its sum. Sums wrap at 32 bits, and adding kLength - 1 steps an index down
  // without going below 0.
  constexpr std::uint32_t Draw() {
    const std::uint32_t number = words_[i_] += words_[j_];
    i_ = (i_ + kLength - 1) % kLength;
    j_ = (j_ + kLength - 1) % kLength;
    return number;
  }

  constexpr Key DrawRandom64() {
    // A statement of its own makes the first draw the low half; inside one expression the order of
    // the two draws would be unspecified.
    const Key low = Draw();
    return Key{Draw()} << 32 | low;
  }

 private:
  static constexpr int kLength = 55;
  std::array<std::uint32_t, kLength> words_ = {
      0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A, 0x171FA3B3,
      0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1, 0x0D6332FA, 0x56BA8FBE,
      0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978, 0x0700C5BD, 0x31A43513, 0x74EBA4AA,
      0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204, 0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435,
      0xD03E7513, 0xDAE66BC2, 0x01C20BE1, 0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270,
      0xB04F4481, 0xF31B8AD7, 0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8,
      0x2FF5717C, 0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15};
  int i_ = 54;
  int j_ = 23;
};

struct Drawing {
  ZobristKeys keys{};
  Generator generator;
};

constexpr Drawing InitZobristKeys() {
  Drawing drawing;
  auto& [keys, generator] = drawing;
  for (Square square = 0; square < kSquares; ++square) {
    for (const Piece piece : kPieces) {
      for (const Side side : kSides) keys.piece_keys[side][piece][square] = generator.DrawRandom64();
    }
  }
  for (const int wing : {0, 1}) {
    for (const Side side : kSides) keys.castle_keys[side][wing] = generator.DrawRandom64();
  }
  for (Square square = 1; square <= kSquares; ++square) keys.ep_keys[square] = generator.DrawRandom64();
  for (const Side side : {kBlack, kWhite}) keys.side_keys[side] = generator.DrawRandom64();
  return drawing;
}

constexpr Drawing kDrawing = InitZobristKeys();

constinit Generator book_generator = kDrawing.generator;

}  // namespace

constinit const ZobristKeys zobrist = kDrawing.keys;

std::uint32_t DrawRandom() { return book_generator.Draw(); }

}  // namespace pellik
