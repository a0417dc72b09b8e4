#include "tablebases/index/index_function.h"

#include <functional>
#include <numeric>
#include <utility>

namespace pellik::tablebases {
namespace {

// Exclusive-ored with a square.
constexpr int kMirrorFiles = 7;
constexpr int kMirrorRanks = 56;

// A pawn can capture towards the a-file from seven files, and towards the h-file from seven.
constexpr int kCapturesEachWay = 7;

constexpr std::array kStrongestFirst = {kQueen, kRook, kBishop, kKnight};
constexpr std::array kWeakestFirst = {kKnight, kBishop, kRook, kQueen};

int CountMen(const KindCounts& counts) { return std::accumulate(counts.begin(), counts.end(), 0); }

KindOrder PiecesInOrder(const KindCounts& counts, const std::array<EnumerationKind, 4>& kinds) {
  KindOrder order;
  for (const EnumerationKind kind : kinds) {
    if (counts[kind] > 0) order.Add(kind);
  }
  return order;
}

KindOrder SinglePiecesFirst(const KindCounts& counts) {
  KindOrder order;
  for (int men = 1; men <= kMaxMenPerSide; ++men) {
    for (const EnumerationKind kind : kStrongestFirst) {
      if (counts[kind] == men) order.Add(kind);
    }
  }
  return order;
}

// The six-man tables with pawns depart from the common order, those of two men against two in one way and those of
// three against one in another.
void ChooseOrders(IndexFunction& function, const KindCounts& mover, const KindCounts& other) {
  const bool departs = function.has_pawns && CountMen(mover) + CountMen(other) == 4;
  function.pawns_before_pieces = departs && CountMen(mover) == 2;
  function.digit_order = PiecesInOrder(other, function.pawns_before_pieces ? kWeakestFirst : kStrongestFirst);
  function.placing_order = departs ? function.digit_order : SinglePiecesFirst(other);
}

std::uint64_t NormalSize(const IndexFunction& function, const KindCounts& mover, const KindCounts& other) {
  std::uint64_t size = function.group->group_total;
  size *= kCombinations[other[kPawn]][std::popcount(kPawnRanks) - mover[kPawn]];
  int free_squares = kSquares - 2 - CountMen(mover) - other[kPawn];
  for (const EnumerationKind kind : function.placing_order) {
    size *= kCombinations[other[kind]][free_squares];
    free_squares -= other[kind];
  }
  return size;
}

struct Folding {
  int mirror;
  bool transposes;  // in the diagonal a1-h8, after mirroring
};

// With pawns, the only freedom is to mirror the files; the ranks are mirrored when the table's white is the real black.
Folding ChooseFolding(const IndexFunction& function, int king, int other_king, bool invert) {
  const int files = FileOf(king) >= 4 ? kMirrorFiles : 0;
  if (function.has_pawns) return {files | (invert ? kMirrorRanks : 0), false};
  const int mirror = files | (RankOf(king) >= 4 ? kMirrorRanks : 0);
  return {mirror, LiesAboveDiagonal(king ^ mirror, other_king ^ mirror)};
}

int FoldSquare(Folding folding, int square) {
  square ^= folding.mirror;
  return folding.transposes ? 8 * FileOf(square) + RankOf(square) : square;
}

SquareSet FoldSet(Folding folding, SquareSet squares) {
  SquareSet folded = 0;
  for (; squares != 0; squares &= squares - 1) folded |= Only(FoldSquare(folding, std::countr_zero(squares)));
  return folded;
}

inline PieceSquareList FoldMen(Folding folding, const Men& side) {
  return {{0, FoldSet(folding, side.pawns), FoldSet(folding, side.knights), FoldSet(folding, side.bishops),
           FoldSet(folding, side.rooks), FoldSet(folding, side.queens)},
          FoldSquare(folding, side.king)};
}

PieceSquareList UpsideDown(PieceSquareList side) {
  for (SquareSet& squares : side.men) squares = __builtin_bswap64(squares);
  side.king ^= kMirrorRanks;
  return side;
}

// The other side's pieces are placed last of all, on the squares that everything else has left `free`.
inline Digit PieceDigits(const IndexFunction& function, const PieceSquareList& other, SquareSet free) {
  if (function.placing_order.size == 0) return {};
  std::array<Digit, kKinds> digits;
  for (const EnumerationKind kind : function.placing_order) {
    digits[kind] = PlacementDigit(other.men[kind], free);
    free &= ~other.men[kind];
  }
  Digit number;
  for (const EnumerationKind kind : function.digit_order) number = Join(number, digits[kind]);
  return number;
}

SquareSet Occupied(const PieceSquareList& side) {
  return std::accumulate(side.men.begin(), side.men.end(), Only(side.king), std::bit_or());
}

SquareSet FreeForPieces(const PieceSquareList& mover, const PieceSquareList& other) {
  return ~(Occupied(mover) | Only(other.king) | other.men[kPawn]);
}

std::uint64_t NormalIndex(const IndexFunction& function, const PieceSquareList& mover, const PieceSquareList& other) {
  const Digit group = function.flips_group ? GroupNumber(*function.group, UpsideDown(mover), other.king ^ kMirrorRanks)
                                           : GroupNumber(*function.group, mover, other.king);
  const Digit pawns = PlacementDigit(other.men[kPawn], kPawnRanks & ~mover.men[kPawn]);
  const Digit pieces = PieceDigits(function, other, FreeForPieces(mover, other));
  return Join(group, function.pawns_before_pieces ? Join(pawns, pieces) : Join(pieces, pawns)).value;
}

// The mover's pawns that can capture on `target`, if a pawn can just have passed over it.
SquareSet EnPassantCapturers(TableSide side, const PieceSquareList& mover, const PieceSquareList& other, int target) {
  if (RankOf(target) != (side == kTableWhite ? 5 : 2)) return 0;
  const int forward = side == kTableWhite ? 8 : -8;
  const SquareSet path = Only(target + forward) | Only(target);
  if (((Occupied(mover) | Occupied(other)) & path) != 0) return 0;
  const SquareSet advanced = other.men[kPawn] & Only(target - forward);
  const SquareSet beside = (FileOf(target) > 0 ? advanced >> 1 : 0) | (FileOf(target) < 7 ? advanced << 1 : 0);
  return mover.men[kPawn] & beside;
}

// The capture tells where two of the pawns stand and that two more squares are empty, so those four take no other part.
std::uint64_t EnPassantIndex(const IndexFunction& function, const PieceSquareList& mover, const PieceSquareList& other,
                             int target, int capturer) {
  const SquareSet settled = Only(capturer) | Only(target - 8) | Only(target) | Only(target + 8);
  const SquareSet own_pawns = mover.men[kPawn] & ~settled;
  const int file = FileOf(capturer);
  const int capture_code = file > FileOf(target) ? file - 1 : file + kCapturesEachWay;

  Digit number = GroupNumber(*function.en_passant_group, mover, other.king);
  number = Join(number, PieceDigits(function, other, FreeForPieces(mover, other) & ~settled));
  number = Join(number, PlacementDigit(other.men[kPawn] & ~settled, kPawnRanks & ~settled & ~own_pawns));
  number = Join(number, PlacementDigit(own_pawns, kPawnRanks & ~settled));
  return function.normal_size + number.value * 2 * kCapturesEachWay + capture_code;
}

bool IsOnBoard(int square) { return square >= 0 && square < kSquares; }

}  // namespace

IndexFunction MakeIndexFunction(const MaterialCounts& material, TableSide side) {
  KindCounts mover = material[side];
  KindCounts other = material[1 - side];
  IndexFunction function{};
  function.side = side;
  function.has_pawns = mover[kPawn] + other[kPawn] > 0;
  ChooseOrders(function, mover, other);

  function.enumerates_opposing_pawns = function.has_pawns && CountMen(mover) == 0;
  if (function.enumerates_opposing_pawns) std::swap(mover[kOpposingPawn], other[kPawn]);
  function.flips_group = side == kTableBlack && mover[kPawn] + mover[kOpposingPawn] > 0;
  function.group = &GetEnumeration(mover, function.has_pawns);
  function.normal_size = NormalSize(function, mover, other);

  if (mover[kPawn] > 0 && other[kPawn] > 0) {
    KindCounts pieces = mover;
    pieces[kPawn] = 0;
    function.en_passant_group = &GetEnumeration(pieces, function.has_pawns);
  }
  return function;
}

std::uint64_t ComputeIndex(const IndexFunction& function, const Query& query) {
  const Men& moving = query.white_to_move ? query.white : query.black;
  const Men& waiting = query.white_to_move ? query.black : query.white;
  if (!IsOnBoard(moving.king) || !IsOnBoard(waiting.king) || KingsTouch(moving.king, waiting.king)) return kNoIndex;

  const bool invert = query.white_to_move != (function.side == kTableWhite);
  const Folding folding = ChooseFolding(function, moving.king, waiting.king, invert);
  PieceSquareList mover = FoldMen(folding, moving);
  PieceSquareList other = FoldMen(folding, waiting);

  if (function.en_passant_group != nullptr && IsOnBoard(query.ep_square)) {
    const int target = FoldSquare(folding, query.ep_square);
    // Of two pawns that can capture, the one on the lower square counts as the capturer.
    const SquareSet capturers = EnPassantCapturers(function.side, mover, other, target);
    if (capturers != 0) return EnPassantIndex(function, mover, other, target, std::countr_zero(capturers));
  }
  if (function.enumerates_opposing_pawns) std::swap(mover.men[kOpposingPawn], other.men[kPawn]);
  return NormalIndex(function, mover, other);
}

}  // namespace pellik::tablebases
