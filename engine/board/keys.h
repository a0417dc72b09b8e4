// The random keys from which positions are hashed, and the generator that draws them. Book files hold these keys:
// a change to the seed or to the order of the draws makes every existing book unreadable.
#pragma once

#include <cstdint>

#include "engine/board/square.h"

namespace pellik {

using Key = std::uint64_t;

struct ZobristKeys {
  BySide<ByPiece<BySquare<Key>>> piece_keys;
  BySide<std::array<Key, 2>> castle_keys;  // king side, queen side; in a position's key when the right is missing
  std::array<Key, kSquares + 1> ep_keys;   // entry 0, for no en-passant square, is 0
  BySide<Key> side_keys;                   // for book keys only
};

extern const ZobristKeys zobrist;

// The generator's next number; it goes on from where the keys ended. Main thread only.
std::uint32_t DrawRandom();

}  // namespace pellik
