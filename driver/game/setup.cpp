#include "driver/game/setup.h"

#include <algorithm>

#include "driver/console/command.h"
#include "driver/console/input.h"
#include "driver/console/modes.h"
#include "driver/game/game.h"
#include "engine/board/fen.h"
#include "engine/board/setup.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// A front end keeps the position that it sent, so it is told which one, and no move of the normal position is taken
// for one of its own.
void StartFromNormalPositionInstead(const std::string& refused_fen) {
  if (modes.xboard) {
    PrintAndLog(kAlways, "tellusererror Illegal position: %s\n", refused_fen.c_str());
  } else {
    PrintAndLog(kAlways, "Illegal position, using normal initial chess position\n");
  }
  StartGameFrom(kNormalStart);
  game.has_no_position = modes.xboard;
}

// The FEN as it was given, one blank between its words.
std::string JoinWords(std::span<const std::string> words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

void Adopt(const FullPosition& full) {
  Log("%s", DrawBoardAscii(full.position).c_str());
  shared.moves_out_of_book = 0;
  StartGameFrom(full);
}

struct Editor {
  Board board;
  Side colour = kWhite;
};

// "Ke1" puts a king there, "e4" a pawn, and "xe4" empties the square.
void PlaceMan(Editor& editor, const std::string& word) {
  if (word.size() != 2 && word.size() != 3) return Print("unrecognized piece %s\n", word.c_str());
  const Piece piece = word.size() == 2 ? kPawn : PieceOfLetter(word[0]);
  if (piece == kNoPiece && word[0] != 'x' && word[0] != 'X') return;
  const Square square = SquareAt(word[word.size() - 2] - 'a', word.back() - '1');
  if (square < kA1 || square > kH8) return Print("unrecognized square %s\n", word.c_str());
  editor.board[square] = CellOf(editor.colour, piece);
}

void ObeyEditorWord(Editor& editor, const std::string& word) {
  if (word == "white" || word == "black") {
    editor.colour = word == "white" ? kWhite : kBlack;
  } else if (word == "c") {
    editor.colour = Opponent(editor.colour);
  } else if (word == "#") {
    editor.board = {};
  } else if (word == "d") {
    Print("%s", DrawBoardAscii(RebuildPosition(editor.board, {})).c_str());
  } else {
    PlaceMan(editor, word);
  }
}

// Kings and rooks at home may castle, unless this is the start of a game with shuffled pieces.
PlyState GuessState(const Board& board) {
  bool are_home_ranks_full = true;
  bool is_shuffled = false;
  for (const Square square : SquaresOf(back_ranks | RankMask(kRank2) | RankMask(kRank7))) {
    if (board[square] == 0) are_home_ranks_full = false;
    if (Contains(back_ranks, square) && board[square] != InitialBoard()[square]) is_shuffled = true;
  }
  if (are_home_ranks_full && is_shuffled) return {};
  return {kNoEnPassant, {PossibleRights(board, kBlack), PossibleRights(board, kWhite)}, 0};
}

void FinishEditing(const Board& board) {
  const FullPosition full = Reconcile(board, GuessState(board), shared.side_to_move);
  const std::string faults = CheckSetupLegality(full);
  if (faults.empty()) return Adopt(full);
  PrintAndLog(kAlways, "%s", faults.c_str());
  StartFromNormalPositionInstead(FormatFullFen(full, 1));
}

}  // namespace

void StartGameFrom(const std::optional<FullPosition>& set_up) {
  game.has_no_position = false;
  BeginGame(set_up);
  ForgetGameEnd();
  RootTree().ClearKillers();
}

bool LoadFen(std::span<const std::string> words) {
  const FenReading reading = ParseFen(words);
  if (reading.position) {
    Adopt(*reading.position);
    // As a FEN tag does: the half-moves before the position were never played here.
    RenumberGame(std::min(reading.move_number, kLastMoveNumber));
    return true;
  }
  Print("%s", reading.text_faults.c_str());
  PrintAndLog(kAlways, "%sbad string = \"%s\"\n", reading.position_faults.c_str(),
              words.empty() ? "" : words[0].c_str());
  StartFromNormalPositionInstead(JoinWords(words));
  return false;
}

void EditBoardInteractive() {
  Editor editor = {GamePosition().position.board};
  while (true) {
    if (!modes.xboard && !IsReadingCommandFile()) Print("edit(%s): ", ColourName(editor.colour));
    const std::optional<std::string> line = ReadLine();
    if (!line) return;
    const std::string word = Command(*line, kBlanks).Word(0);
    if (modes.xboard) PrintAndLog(kGeneral, "edit.command:%s\n", word.c_str());
    if (word == "end" || word == ".") return FinishEditing(editor.board);
    ObeyEditorWord(editor, word);
  }
}

bool RefuseMoveWithoutPosition(const std::string& word) {
  if (game.has_no_position) PrintAndLog(kAlways, "Illegal move: %s\n", word.c_str());
  return game.has_no_position;
}

}  // namespace pellik
