// All that the evaluation concludes from the numbers of the men alone. It depends on no term, so it never goes stale.
#pragma once

#include <cstdint>

#include "engine/board/census.h"

namespace pellik {

struct MaterialProfile {
  Census census{};
  std::int16_t imbalance = 0;        // from white's view
  std::int16_t bad_trade = 0;        // 1 when black has made one, -1 when white has
  std::int16_t units = 0;            // of both sides
  std::int16_t piece_margin = 0;     // about the most that the piece and king terms come to
  std::int16_t mobility_margin = 0;  // likewise for the mobility
  bool few_pieces = false;           // one side is down to a queen and a rook or so: the kings come out
  bool may_be_drawn = false;         // both are down to so little that the better side may be unable to win
  BySide<bool> dangerous{};          // the side has the pieces for an attack on the king
};

inline constexpr int kMaterialCacheBits = 9;

}  // namespace pellik
