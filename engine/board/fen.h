// Positions as text: FEN, with or without its move counters, and the diagram.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/board/position.h"

namespace pellik {

struct FenReading {
  std::optional<FullPosition> position;  // only when it is well written and legal
  int move_number = 1;                   // the sixth field, where there is one
  std::string text_faults;               // a line for each field that is wrong
  std::string position_faults;           // a line for each rule of chess that the position breaks
};

// The words are the placement, the side to move, and optionally the castling rights, the en-passant square, the
// half-move clock (the count of the fifty-move rule, 0 without it) and the move number. Further words are ignored.
FenReading ParseFen(std::span<const std::string> words);
FenReading ParseFen(std::string_view text);

std::string FormatFen(const FullPosition& full);
// The six fields that other programs read too: "-" for no rights and no square, then the two counters.
std::string FormatFullFen(const FullPosition& full, int move_number);

// Upper case for white, lower case for black.
char FenLetter(Cell cell);

std::string DrawBoardAscii(const Position& position);

}  // namespace pellik
