// What the engine says when the rules end a game: draws claimed, mates announced, and the result that goes with them.
// A game that has ended gets no more moves from the engine, until it is ordered to play on or another game starts.
#pragma once

#include <string>

#include "engine/board/move.h"
#include "engine/board/position.h"
#include "engine/search/clock.h"

namespace pellik {

enum class MaterialDraw { kNone, kEqualPieces, kInsufficient };

// Only a position that the search values as a draw for `side` is looked at.
MaterialDraw AssessMaterialDraw(const Position& position, int value, Side side);

struct DrawClaim {
  bool by_rule = false;      // by repetition or by the fifty-move rule
  bool ends_game = false;    // by rule, or where no mate is left
  std::string result_lines;  // for a front end, which must have seen the move before it gets them
};

// For a move that is about to be made in the game. The caller ends the game once the move is made.
DrawClaim ClaimDraws(Move move, Player mover);

// "mate in 3 moves."
void AnnounceMate(int value);

// Each sets the game's result, and ends the game. An ended game has no draw offers left.
void EndGame(const std::string& result);
void DeclareWin(Side winner, const std::string& reason);
void DeclareMateBy(Side winner);
void EndInDraw();

// The engine is to move, and cannot.
void ConcedeMateOrStalemate();

inline const char* ResultOfWin(Side winner) { return winner == kWhite ? "1-0" : "0-1"; }
inline constexpr const char* kDrawResult = "1/2-1/2";

}  // namespace pellik
