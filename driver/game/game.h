// The one game that the engine keeps. Its position stands at ply 0 of the root tree, with the side to move and the
// move number in the shared block; its moves are in the history (driver/console/game_files.h).
#pragma once

#include <optional>
#include <string>

#include "book/pgn_reader.h"
#include "engine/state/shared_block.h"

namespace pellik {

struct Game {
  std::string initial_fen{};  // empty for the normal start; with the half-move clock
  PgnTags tags{};
  // The tags that the commands gave, which every new game starts with; a file's tags are those of its game alone.
  PgnTags lasting_tags{};
  bool game_has_moves = false;
  bool game_over = false;        // by mate, stalemate, resignation, a draw claimed or agreed, or by the front end
  bool force = false;            // moves are only recorded; the engine does not reply
  bool has_no_position = false;  // a front end's set-up was illegal: no move is played until the next one
  // Moves of each side that were only recorded, in force mode or after the end of the game, and that the count of
  // moves to the time control has yet to take in.
  BySide<int> moves_only_recorded{};
  int last_move_value = 0;
  bool is_opponent_clock_given = false;  // a front end has set it since the engine's last move
  TimeReading opponent_clock_start = 0;  // the end of the last turn, or the start of the game if that came later
  Move ponder_move{};                    // the reply that the engine expects
  // The half-move of the engine's move that followed its acceptance of a draw, until the game goes on past it. Under a
  // front end the acceptance may have ended the game: the move is then ignored.
  std::optional<int> move_after_acceptance{};
  FullPosition display_snapshot{};  // the game position, while a search has the root tree
};

inline Game game;

// Right also during a search.
FullPosition GamePosition();

// Puts a position on the board as one without a past. The history and the move number stay as they are.
void SetGamePosition(const FullPosition& full);

inline int HalfMovesPlayed() { return 2 * shared.move_number - shared.side_to_move - 1; }

// "White(12): "
std::string MoveLabel();

// Records the legal move and makes it; the other side is then to move.
void MakeGameMove(Move move);
// Records a pass, as a game from a file may hold one, also after another pass. Refused, with a message, in check.
void MakeGamePass();
// A front end hears of a pass in check as of any illegal move. True after that answer.
bool RefusePassInCheck(const std::string& word);

// Drops the move to ponder on and the variation behind it, which belong to a position that is gone.
void ForgetExpectations();
// The same, and all else that belonged to the old position: the mate that a search announced, the draw offers, and
// the end of the game. The game is moved elsewhere, by a set-up, a game read, a move taken back or a new number.
void ForgetGameEnd();
// The engine plays its side again: out of force mode, and on in a game that has ended.
void PlayOn();

// Hands the move to the other side, or takes back the pass that did so. Refused, with a message, in check.
void PassMove();

// The position that the game started from, and that a replay of it starts from again.
FullPosition StartPosition();

// Where a game begins: the normal start position, or one that was set up, which the game keeps as its FEN.
inline constexpr std::nullopt_t kNormalStart = std::nullopt;

// A game begins at move 1 with an empty history. Each new game names its own position, so none starts from where an
// earlier one was set up.
void BeginGame(const std::optional<FullPosition>& set_up);

// The lowest move number that the game can go on under: the half-moves played must all come before it.
int LowestMoveNumber();
// The game goes on under another move number; false, and nothing changes, below the lowest. Half-moves that the game
// passes over were never played, and the history passes over them too. The moves taken back are dropped, as they
// were numbered for the old count.
bool RenumberGame(int move_number);

// Goes back, or on, to the position after so many half-moves of the history; or as far as the history goes. The
// half-moves that were never played are passed over.
void ReplayGame(int half_moves);
// Where the game stood before the last `count` half-moves that were played, or before as many as there were.
int HalfMovesBefore(int count);
// The same for a command: the search's memory and the count of moves to the time control are brought in line.
void ResetGame(int half_moves);
void AimAtNextTimeControl();
// Before the engine's move: the moves of its side that it did not play count toward the control as its own do.
void CountRecordedMovesToControl();
// The half-move was never played: the record ends before it, in the file too, and the board goes back.
void TakeBackUnplayedMove(int half_move);

// A tag that outlives the game.
void SetLastingTag(std::string PgnTags::*tag, const std::string& value);

// Keeps the settings that depend on the opponent, for every new game to start from.
void SaveOpponentSettings();
void StartNewGame();

void OpenGameFilesOrExit();

// Learns from the game, and ends the program.
[[noreturn]] void ShutDown();

}  // namespace pellik
