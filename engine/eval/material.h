// What the material alone says: who is ahead, who can still win, and how a lone king is driven to its mate.
#pragma once

#include "engine/eval/terms.h"
#include "engine/state/search_tree.h"

namespace pellik {

MaterialProfile ProfileMaterial(Census census);

// The profile of the tree's position. A search meets few different materials, so nearly all come from its cache.
inline const MaterialProfile& LookUpMaterial(SearchTree& tree) {
  constexpr std::uint64_t kScatter = 0x9E3779B97F4A7C15;
  const Census census = tree.position.census;
  MaterialProfile& profile = tree.material_cache[census.word * kScatter >> (64 - kMaterialCacheBits)];
  if (profile.census != census) profile = ProfileMaterial(census);
  return profile;
}

// The material with the rules for imbalances and bad trades, from white's view.
inline int EstimateMaterialBalance(const Position& position, const MaterialProfile& material) {
  return position.material_evaluation + material.imbalance + material.bad_trade * terms.bad_trade;
}

// Whether an ending leaves each side any chance of a win.
BySide<bool> JudgeWinningChances(const Position& position);

// The bonus that leads `winner` to a mate when no pawns are left.
int ScoreLoneKingMate(const Position& position, Side winner);

}  // namespace pellik
