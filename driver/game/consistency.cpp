/*
 * Compares the redundant parts of a position with one another and prints what differs. The piece
 * sets serve as the reference for the unions, the counts and the board cells, and the keys are
 * checked last against a position rebuilt from the cells. Every fault passes through Report, which
 * also marks the position as unsound, and the inspection goes on after it, so a single run can
 * show several faults. The check of the game position adds a dump of the last move and the board,
 * and then ends the program.
 */
#include "driver/game/consistency.h"

#include <cinttypes>

#include "driver/console/game_files.h"
#include "engine/board/fen.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// The set as it should be stands on the left, the stored one on the right.
void PrintBitboard(Bitboard left, Bitboard right) {
  for (int rank = kRank8; rank >= kRank1; --rank) {
    const auto row = [=](Bitboard set) {
      std::string text;
      for (int file = kFileH; file >= kFileA; --file) text += Contains(set, SquareAt(file, rank)) ? "X " : "- ";
      return text;
    };
    Print("%s    %s\n", row(left).c_str(), row(right).c_str());
  }
}

// The piece sets are taken for the truth.
class Inspection {
 public:
  // Only a reference to the position is kept, so the position must outlive the inspection.
  Inspection(const Position& position, PlyState state) : position_(position), state_(state) {}

  bool Run() {
    CheckUnions();
    CheckCounts();
    CheckSetsAgainstCells();
    CheckCellsAgainstSets();
    CheckKeys();
    return is_sound_;
  }

 private:
  void Report(const std::string& fault) {
    PrintAndLog(kGeneral, "%s\n", fault.c_str());
    is_sound_ = false;
  }

  void CompareSet(const std::string& name, Bitboard good, Bitboard stored) {
    if (good == stored) return;
    Report(Format("ERROR %s is bad!", name.c_str()));
    PrintBitboard(good, stored);
  }

  void CompareCount(const std::string& name, int good, int stored) {
    if (good != stored) Report(Format("ERROR  %s is wrong, good=%d, bad=%d", name.c_str(), good, stored));
  }

  void CompareCell(Square square, int good) {
    const int cell = position_.board[square];
    if (cell != good) Report(Format("ERROR!  board[%d]=%d, should be %d", square, cell, good));
  }

  Bitboard Union(Side side) const {
    Bitboard men = 0;
    for (const Piece piece : kPieces) men |= position_.Men(side, piece);
    return men;
  }

  void CheckUnions() {
    for (const Side side : kSides) {
      CompareSet(Format("%s occupied squares", ColourName(side)), Union(side), position_.Men(side));
    }
    CompareSet("bishops_queens", position_.Both(kBishop) | position_.Both(kQueen), position_.bishops_queens);
    CompareSet("rooks_queens", position_.Both(kRook) | position_.Both(kQueen), position_.rooks_queens);
    // A square held by two sets cancels out in the exclusive or but stays in the union: with a
    // white knight and a black rook on one square, 1 ^ 1 gives 0 against 1 in the union, and the
    // two results differ.
    Bitboard single = 0;
    for (const Piece piece : kPieces) single ^= position_.Men(kWhite, piece) ^ position_.Men(kBlack, piece);
    if (single != (Union(kWhite) | Union(kBlack))) Report("ERROR two pieces on same square");
  }

  void CheckCounts() {
    constexpr std::pair<Piece, const char*> kTotals[] = {
        {kKnight, "TotalKnights"}, {kBishop, "TotalBishops"}, {kRook, "TotalRooks"}, {kQueen, "TotalQueens"}};
    // The recount overwrites the totals, so it works on a copy and leaves the stored ones to be
    // compared.
    Position good = position_;
    RecountMaterial(good);
    CompareCount("material_evaluation", good.material_evaluation, position_.material_evaluation);
    CompareCount("white_pieces", good.Units(kWhite), position_.Units(kWhite));
    for (const auto& [piece, name] : kTotals) {
      for (const Side side : kSides) {
        CompareCount(Format("%s(%s)", name, ColourName(side)), good.Count(side, piece), position_.Count(side, piece));
      }
    }
    CompareCount("white_pawns", good.Count(kWhite, kPawn), position_.Count(kWhite, kPawn));
    CompareCount("black_pieces", good.Units(kBlack), position_.Units(kBlack));
    CompareCount("black_pawns", good.Count(kBlack, kPawn), position_.Count(kBlack, kPawn));
  }

  void CheckSetsAgainstCells() {
    for (const Piece piece : kPieces) {
      for (const Side side : kSides) {
        for (const Square square : SquaresOf(position_.Men(side, piece))) {
          CompareCell(square, CellOf(side, piece));
          // King yields a single square, so a second king in the set is reported here as well.
          if (piece == kKing && position_.King(side) != square) {
            Report(Format("ERROR!  %s_king is %d, should be %d", ColourName(side), position_.King(side), square));
          }
        }
      }
    }
  }

  // The opposite direction to CheckSetsAgainstCells, which visits just the squares that some set
  // holds. A rook left in a cell that no set knows is found here, and reported again below as a
  // cell that should be 0.
  void CheckCellsAgainstSets() {
    // Indexed by Piece, so the names must follow the order of that enumeration.
    constexpr ByPiece<const char*> kNames = {"", "pawn", "knight", "bishop", "rook", "queen", "king"};
    for (Square square = 0; square < kSquares; ++square) {
      const Side side = SideOf(position_.board[square]);
      const Piece piece = PieceOf(position_.board[square]);
      if (piece != kNoPiece && !Contains(position_.Men(side, piece), square)) {
        Report(Format("ERROR!  %c_%s/board[%d] don't agree!", ColourName(side)[0], kNames[piece], square));
      }
    }
    for (const Square square : SquaresOf(~(Union(kWhite) | Union(kBlack)))) CompareCell(square, 0);
    if (const int men = CountBits(position_.Occupied()); men != position_.TotalAllPieces()) {
      Report(Format("ERROR!  TotalAllPieces is wrong, correct=%d  bad=%d", men, position_.TotalAllPieces()));
    }
  }

  void CheckKeys() {
    // Built from the cells, not the sets, so a wrong cell can bring a key message with it; the
    // earlier messages then point to the cause. The state supplies what the cells cannot show,
    // such as the en passant square.
    const Position good = RebuildPosition(position_.board, state_);
    if (good.hash_key != position_.hash_key) Report("ERROR!  hash_key is bad.");
    if (good.pawn_hash_key != position_.pawn_hash_key) Report("ERROR!  pawn_hash_key is bad.");
  }

  const Position& position_;
  PlyState state_;
  bool is_sound_ = true;
};

void PrintMoveFields(const char* title, Move move) {
  PrintAndLog(kAlways, "%s  piece=%d, from=%d, to=%d, captured=%d, promote=%d\n", title, move.piece(), move.from(),
              move.to(), move.captured(), move.promote());
}

}  // namespace

bool IsPositionConsistent(const Position& position, PlyState state) { return Inspection(position, state).Run(); }

void CheckPositionConsistency(Move last_move, const char* caller) {
  // The position is sure to match ply_state[0] only while no search has the root tree, so this
  // check belongs between searches.
  const SearchTree& tree = RootTree();
  if (IsPositionConsistent(tree.position, tree.ply_state[0])) return;
  PrintAndLog(kAlways, "processor id: cpu-%d\ncurrent move:\n", tree.thread_id);
  PrintMoveFields("move=", last_move);
  Print("%s", DrawBoardAscii(tree.position).c_str());
  PrintAndLog(kAlways, "called from %s, ply=0\nnode=%" PRIu64 "\nactive path:\n", caller, tree.node_count);
  Terminate(EXIT_FAILURE);
}

}  // namespace pellik
