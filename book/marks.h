// What a book knows of a move besides its count: the marks that annotators gave it, and how its games ended.
#pragma once

#include <string_view>

#include "engine/board/square.h"

namespace pellik {

enum BookFlag : int {
  kBlunder = 0x01,    // ??
  kMistake = 0x02,    // ?
  kEqual = 0x04,      // =
  kGood = 0x08,       // !
  kBrilliant = 0x10,  // !!
  kBlackWon = 0x20,
  kDrawn = 0x40,
  kWhiteWon = 0x80,

  kCondemned = kBlunder | kMistake,
  kPraised = kGood | kBrilliant,
  kResultUnknown = kBlackWon | kWhiteWon,
};

constexpr BookFlag WinFlag(Side side) { return side == kWhite ? kWhiteWon : kBlackWon; }

// The flags of all marks in the text: "!?" is both good and a mistake.
int ParseAnnotationFlags(std::string_view text);

// The least flattering mark among the flags; empty when they hold none.
const char* MarkText(int flags);

}  // namespace pellik
