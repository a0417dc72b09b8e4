/*
 * Ties the numbered rows of the term table to the live weights and rebuilds the king safety table
 * that is computed from them. The rows hold spans into `terms` and the piece values, not copies,
 * so a number written through EvalTermTable takes effect in the evaluation at once. The exception
 * is the pair of safety vectors, whose changes reach king_safety_table only when DeriveEvalTables
 * runs again.
 */
#include "engine/eval/terms.h"

#include "engine/board/position.h"

namespace pellik {
namespace {

// The empty span lets code that walks over the values pass a heading without a special case.
constexpr EvalTerm Header(int row, const char* name) { return {row, name, EvalTerm::Shape::kHeader, {}}; }

// Taken by reference because the row keeps the address: the value must outlive the table, as the
// global weights do.
constexpr EvalTerm Term(int row, const char* name, int& value) {
  return {row, name, EvalTerm::Shape::kOneValue, {&value, 1}};
}

template <std::size_t size>
constexpr EvalTerm Term(int row, const char* name, Values<size>& values) {
  // The shape follows from the length alone. An array with one value for each square becomes a
  // board, while the 72 values of rook_open_file remain a row.
  return {row, name, size == kSquares ? EvalTerm::Shape::kBoard : EvalTerm::Shape::kRow, values};
}

// Personality files name the terms by these numbers.
constexpr EvalTerm eval_terms[] = {
    Header(0, "raw piece values----------------"),
    Term(1, "pawn value", piece_values[kPawn]),
    Term(2, "knight value", piece_values[kKnight]),
    Term(3, "bishop value", piece_values[kBishop]),
    Term(4, "rook value", piece_values[kRook]),
    Term(5, "queen value", piece_values[kQueen]),
    Term(6, "bad trade bonus/penalty", terms.bad_trade),
    Term(7, "wtm bonus", terms.wtm_bonus),
    Header(10, "pawn evaluation-----------------"),
    Term(11, "center pawn blocked", terms.center_pawn_blocked),
    Term(12, "pawn duo", terms.pawn_duo),
    Term(13, "pawn weak [n]", terms.weak_pawns),
    Term(14, "pawn islands [0-4]", terms.pawn_islands),
    Term(15, "pawn can promote", terms.pawn_can_promote),
    Term(16, "won kp ending", terms.won_pawn_ending),
    Term(17, "split passed pawn bonus", terms.split_passed_pawns),
    Term(18, "outside passed pawn", terms.outside_passed_pawn),
    Term(19, "pawn piece/square table", terms.pawn_square),
    Term(20, "connected passed pawn [rank]", terms.connected_passed_pawn),
    Term(21, "hidden passed pawn [rank]", terms.hidden_passed_pawn),
    Term(22, "passed pawn [rank]", terms.passed_pawn),
    Term(23, "blockading a passed pawn [rank]", terms.blockaded_passed_pawn),
    Term(24, "doubled pawn [n]", terms.doubled_pawn),
    Term(25, "supported passed pawn [rank]", terms.supported_passed_pawn),
    Header(30, "knight scoring------------------"),
    Term(31, "king tropism [distance]", terms.knight_tropism),
    Term(32, "knight piece/square table", terms.knight_square),
    Term(33, "outpost [square]", terms.outpost),
    Header(40, "bishop scoring------------------"),
    Term(41, "bishop over knight endgame", terms.bishop_over_knight),
    Term(42, "bishop trapped", terms.bishop_trapped),
    Term(43, "king tropism [distance]", terms.bishop_tropism),
    Term(44, "bishop mobility/square table", terms.bishop_mobility),
    Header(50, "rook scoring--------------------"),
    Term(51, "rook on 7th", terms.rook_on_seventh),
    Term(52, "rook connected 7th rank", terms.rooks_connected_on_seventh),
    Term(53, "rook trapped", terms.rook_trapped),
    Term(54, "rook behind passed pawn", terms.rook_behind_passed_pawn),
    Term(55, "rook half open file", terms.rook_half_open_file),
    Term(56, "rook open file [9][8]", terms.rook_open_file),
    Term(57, "rook reaches open file", terms.rook_reaches_open_file),
    Term(58, "king tropism [distance]", terms.rook_tropism),
    Term(59, "rook mobility/square table", terms.rook_mobility),
    Header(60, "queen scoring-------------------"),
    Term(61, "queen rook on 7th rank", terms.queen_and_rook_on_seventh),
    Term(62, "queen offside", terms.queen_offside),
    Term(63, "king tropism [distance]", terms.queen_tropism),
    Term(64, "queen piece/square table", terms.queen_square),
    Header(70, "king scoring--------------------"),
    Term(71, "king king tropism (endgame)", terms.king_king_tropism),
    Term(72, "king safety trojan horse threat", terms.trojan_threat),
    Term(73, "king piece/square normal", terms.king_square),
    Term(74, "king piece/square kside pawns", terms.king_square_king_side_pawns),
    Term(75, "king piece/square qside pawns", terms.king_square_queen_side_pawns),
    Term(76, "king safe open file [file]", terms.open_shelter_file),
    Term(77, "king safe half-open file [file]", terms.half_open_shelter_file),
    Term(78, "king safety pawn-shield vector", terms.safety_by_shelter),
    Term(79, "king safety tropism vector", terms.safety_by_tropism),
    Header(80, "development scoring-------------"),
    Term(81, "development thematic", terms.thematic_development),
    Term(82, "development blocked center pawn", terms.blocked_centre),
    Term(83, "development losing castle rights", terms.lost_castling),
    Term(84, "development not castled", terms.not_castled),
};

}  // namespace

// The rows are constant but the numbers they point to are not: a caller can set a weight through
// `values`, and must then call DeriveEvalTables.
std::span<const EvalTerm> EvalTermTable() { return eval_terms; }

// Rewrites the whole table from the current vectors, so it can be repeated at will. Before the
// first call all entries are zero, and no king would be penalised through it.
void DeriveEvalTables() {
  // Both vectors are percentages, and the two dangers multiply.
  for (int shelter = 0; shelter < kSafetyLevels; ++shelter) {
    // Both indices run from 0 to 15, so a reader has to bring shelter and tropism into that range
    // first; a raw tropism can be negative.
    for (int tropism = 0; tropism < kSafetyLevels; ++tropism) {
      // Shelter 5 and tropism 6 stand for 35 and 11 per cent: 135 * 111 / 100 - 100 = 49, a little
      // more than their sum. Level 0 in both gives 0, and 15 in both gives 205 * 300 / 100 - 100 =
      // 515. Multiplying before dividing keeps the fraction until the end.
      king_safety_table[shelter][tropism] =
          (terms.safety_by_shelter[shelter] + 100) * (terms.safety_by_tropism[tropism] + 100) / 100 - 100;
    }
  }
}

}  // namespace pellik
