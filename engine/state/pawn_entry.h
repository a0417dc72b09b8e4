// All that the evaluation knows about one arrangement of the pawns.
#pragma once

#include <cstdint>

#include "engine/board/bitboard.h"
#include "engine/board/keys.h"

namespace pellik {

// Bit f stands for file f.
using FileSet = std::uint8_t;

constexpr Bitboard SquaresOnFiles(FileSet files) { return files * FileMask(kFileA); }

// The three files in front of a king: f to h, d to f, c to e, and a to c.
enum ShelterGroup { kKingSideShelter, kFileEShelter, kFileDShelter, kQueenSideShelter, kShelterGroups };

// Not 0, which is the key of the board without pawns.
inline constexpr Key kNoPawnEntry = ~Key{0};

struct PawnHashEntry {
  Key key;
  std::int32_t score;                                        // white's less black's
  std::array<BySide<std::uint8_t>, kShelterGroups> shelter;  // the higher, the weaker
  BySide<FileSet> pawn_files;
  BySide<FileSet> passed;
  BySide<FileSet> hidden_passed;
  BySide<FileSet> candidates;
  std::uint8_t passed_flags;  // a bit for each side that has a passed pawn with a pawn beside it or guarding it
  std::uint8_t outside;       // two bits for each side and kind: the flanks with an outside passed pawn or candidate
  FileSet open_files;
  std::int8_t protected_balance;  // white's pawns that a pawn guards, less black's

  static constexpr int PassedFlag(Side side) { return side == kWhite ? 1 : 2; }
  static constexpr int OutsidePassedShift(Side side) { return side == kWhite ? 0 : 2; }
  static constexpr int OutsideCandidateShift(Side side) { return OutsidePassedShift(side) + 4; }

  bool HasProtectedPassedPawn(Side side) const { return (passed_flags & PassedFlag(side)) != 0; }
  int OutsidePassedFlanks(Side side) const { return outside >> OutsidePassedShift(side) & 3; }
  int OutsideCandidateFlanks(Side side) const { return outside >> OutsideCandidateShift(side) & 3; }
};

}  // namespace pellik
