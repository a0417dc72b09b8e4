// Moves as text: standard algebraic notation (SAN) both ways, and coordinates for reading.
#pragma once

#include <string>
#include <string_view>

#include "engine/board/move.h"
#include "engine/board/position.h"

namespace pellik {

// Set by "output long": Ng1f3 for Nf3.
inline bool output_long = false;

// The one legal move that the text names, or kNoMove. Marks such as "!?" are ignored.
Move ParseMoveSilently(const FullPosition& full, std::string_view text);
// The same, but it says why a text names no move.
Move ParseMoveText(const FullPosition& full, std::string_view text);

// Whether the text is written as a move could be, legal or not: up to its check or mate mark it holds only squares,
// piece letters, captures, castling and promotions. Any other letter there marks a word that is no move, such as a
// command.
bool IsWrittenAsMove(std::string_view text);

// The shortest text that names the legal move, with "+" or "#".
std::string FormatSan(const FullPosition& full, Move move);

// A line of play as it is printed: " 12. ... Nf6 13. e5", or " Nf6 e5" when move numbers are not displayed.
class VariationText {
 public:
  // The line begins at the game's move number.
  explicit VariationText(const FullPosition& start);

  void Add(Move move);
  void Mark(std::string_view mark) { text_ += mark; }

  const std::string& text() const { return text_; }
  const FullPosition& reached() const { return reached_; }

 private:
  FullPosition reached_;
  int move_number_;
  bool is_number_due_ = false;
  std::string text_;
};

}  // namespace pellik
