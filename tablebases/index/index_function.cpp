#include "tablebases/index/index_function.h"

#include <numeric>
#include <utility>

namespace pellik::tablebases {
namespace {

// A pawn can capture towards the a-file from seven files, and towards the h-file from seven.
constexpr int kCapturesEachWay = 7;
constexpr int kCaptureCodes = 2 * kCapturesEachWay;

constexpr int kPawnSquares = std::popcount(kPawnRanks);

using Kinds = std::array<EnumerationKind, 5>;
constexpr Kinds kStrongestFirst = {kQueen, kRook, kBishop, kKnight, kPawn};
constexpr Kinds kWeakestFirst = {kPawn, kKnight, kBishop, kRook, kQueen};

int CountMen(const KindCounts& counts) { return std::accumulate(counts.begin(), counts.end(), 0); }

KindOrder PiecesInOrder(const KindCounts& counts, const Kinds& kinds) {
  KindOrder order;
  for (const EnumerationKind kind : kinds) {
    if (kind != kPawn && counts[kind] > 0) order.Add(kind);
  }
  return order;
}

KindOrder SinglePiecesFirst(const KindCounts& counts) {
  KindOrder order;
  for (int men = 1; men <= kMaxMenPerSide; ++men) {
    for (const EnumerationKind kind : PiecesInOrder(counts, kStrongestFirst)) {
      if (counts[kind] == men) order.Add(kind);
    }
  }
  return order;
}

// The squares that the other side's pawns may take, and those that the first of its pieces may.
struct Room {
  int for_pawns;
  int for_pieces;
};

// Gives the region the digits of the other side's men, from the least significant up, above any that it has already.
void WeighDigits(IndexRegion& region, const KindCounts& other, Room room, const KindOrder& placing_order,
                 const Kinds& lowest_digit_first) {
  std::array<std::uint64_t, kKinds> radix{};
  radix[kPawn] = kCombinations[other[kPawn]][room.for_pawns];
  for (const EnumerationKind kind : placing_order) {
    radix[kind] = kCombinations[other[kind]][room.for_pieces];
    room.for_pieces -= other[kind];
  }
  for (const EnumerationKind kind : lowest_digit_first) {
    if (other[kind] == 0) continue;
    region.weight[kind] = region.group_weight;
    region.group_weight *= radix[kind];
  }
}

// The capture settles where two of the pawns stand, and that the two squares behind the captured one are empty. The
// mover's remaining pawns leave the leading digit for one of their own, just above the capture code.
IndexRegion MakeEnPassantRegion(KindCounts mover, KindCounts other, Room room, const KindOrder& placing_order) {
  const int own_pawns = std::exchange(mover[kPawn], 0) - 1;
  --other[kPawn];
  IndexRegion region = {&GetEnumeration(mover, true), kCaptureCodes * kCombinations[own_pawns][kPawnSquares - 4], {}};
  WeighDigits(region, other, {kPawnSquares - 4 - own_pawns, room.for_pieces - 2}, placing_order, kWeakestFirst);
  return region;
}

// With pawns, the only freedom is to mirror the files; the ranks are mirrored when the table's white is the real black.
Symmetry ChooseSymmetry(const IndexFunction& function, int king, int other_king, bool invert) {
  const Symmetry files = FileOf(king) >= 4 ? kMirrorFiles : 0;
  if (function.has_pawns) return files | (invert ? kMirrorRanks : 0);
  const Symmetry mirrors = files | (RankOf(king) >= 4 ? kMirrorRanks : 0);
  const bool transposes = LiesAboveDiagonal(kFoldedSquare[mirrors][king], kFoldedSquare[mirrors][other_king]);
  return mirrors | (transposes ? kTranspose : 0);
}

// The other side's pieces are placed last of all, on the squares that everything else has left free.
inline std::uint64_t PieceDigits(const IndexRegion& region, const KindOrder& placing_order, Symmetry symmetry,
                                 const Men& other, SquareSet free) {
  std::uint64_t sum = 0;
  for (const EnumerationKind kind : placing_order) {
    const Placement pieces = PlaceMen(symmetry, other.*kMenOfKind[kind], free);
    sum += region.weight[kind] * pieces.digit;
    free &= ~pieces.squares;
  }
  return sum;
}

std::uint64_t NormalIndex(const IndexFunction& function, Symmetry symmetry, const Men& mover, const Men& other) {
  const IndexRegion& region = function.normal;
  const Placement group = PlaceGroup(*region.group, function.flips_group ? symmetry ^ kMirrorRanks : symmetry,
                                     function.enumerates_opposing_pawns ? other : mover, mover.king, other.king);
  SquareSet taken = function.flips_group ? UpsideDown(group.squares) : group.squares;
  std::uint64_t index = region.group_weight * group.digit;
  if (region.weight[kPawn] != 0) {
    // Pawns make way only for pawns.
    const Placement pawns = PlaceMen(symmetry, other.pawns, kPawnRanks & ~Fold(symmetry, mover.pawns));
    index += region.weight[kPawn] * pawns.digit;
    taken |= pawns.squares;
  }
  return index + PieceDigits(region, function.placing_order, symmetry, other, ~taken);
}

std::uint64_t EnPassantIndex(const IndexFunction& function, Symmetry symmetry, const Men& mover, const Men& other,
                             int ep_square, SquareSet capturers) {
  const int target = kFoldedSquare[symmetry][ep_square];
  // Of two pawns that can capture, the one on the lower square counts as the capturer.
  const int capturer = std::countr_zero(Fold(symmetry, capturers));
  const int file = FileOf(capturer);
  const int capture_code = file > FileOf(target) ? file - 1 : file + kCapturesEachWay;

  const SquareSet settled = Only(capturer) | Only(target - 8) | Only(target) | Only(target + 8);
  const SquareSet own_pawns = Fold(symmetry, mover.pawns) & ~settled;
  const SquareSet other_pawns = Fold(symmetry, other.pawns) & ~settled;
  const IndexRegion& region = *function.en_passant;
  const Placement group = PlaceGroup(*region.group, symmetry, mover, mover.king, other.king);
  const SquareSet taken = group.squares | settled | own_pawns | other_pawns;

  return function.normal.Size() + region.group_weight * group.digit +
         PieceDigits(region, function.placing_order, symmetry, other, ~taken) +
         region.weight[kPawn] * PlacementDigit(other_pawns, kPawnRanks & ~settled & ~own_pawns) +
         kCaptureCodes * PlacementDigit(own_pawns, kPawnRanks & ~settled) + capture_code;
}

bool IsOnBoard(int square) { return square >= 0 && square < kSquares; }

SquareSet Occupied(const Men& side) {
  return side.pawns | side.knights | side.bishops | side.rooks | side.queens | Only(side.king);
}

// The mover's pawns that can capture on the en-passant square, if a pawn can just have passed over it.
SquareSet EnPassantCapturers(const Query& query, const Men& mover, const Men& other) {
  const int target = query.ep_square;
  if (RankOf(target) != (query.white_to_move ? 5 : 2)) return 0;
  const int forward = query.white_to_move ? 8 : -8;
  if (((Occupied(mover) | Occupied(other)) & (Only(target) | Only(target + forward))) != 0) return 0;
  const SquareSet advanced = other.pawns & Only(target - forward);
  return mover.pawns & ((FileOf(target) > 0 ? advanced >> 1 : 0) | (FileOf(target) < 7 ? advanced << 1 : 0));
}

}  // namespace

IndexFunction MakeIndexFunction(const MaterialCounts& material, TableSide side) {
  KindCounts mover = material[side];
  KindCounts other = material[1 - side];
  IndexFunction function{};
  function.side = side;
  function.has_pawns = mover[kPawn] + other[kPawn] > 0;

  // The six-man tables with pawns depart from the common order. They place the pieces by strength alone; and those of
  // two men against two take the weakest first, for the digits too.
  const bool departs = function.has_pawns && CountMen(mover) + CountMen(other) == 4;
  const bool reversed = departs && CountMen(mover) == 2;
  function.placing_order =
      departs ? PiecesInOrder(other, reversed ? kWeakestFirst : kStrongestFirst) : SinglePiecesFirst(other);

  function.enumerates_opposing_pawns = function.has_pawns && CountMen(mover) == 0;
  if (function.enumerates_opposing_pawns) std::swap(mover[kOpposingPawn], other[kPawn]);
  function.flips_group = side == kTableBlack && mover[kPawn] + mover[kOpposingPawn] > 0;

  const Room room = {kPawnSquares - mover[kPawn], kSquares - 2 - CountMen(mover) - other[kPawn]};
  function.normal = {&GetEnumeration(mover, function.has_pawns), 1, {}};
  WeighDigits(function.normal, other, room, function.placing_order, reversed ? kStrongestFirst : kWeakestFirst);
  if (mover[kPawn] > 0 && other[kPawn] > 0) {
    function.en_passant = MakeEnPassantRegion(mover, other, room, function.placing_order);
  }
  return function;
}

std::uint64_t ComputeIndex(const IndexFunction& function, const Query& query) {
  const Men& mover = query.white_to_move ? query.white : query.black;
  const Men& other = query.white_to_move ? query.black : query.white;
  if (!IsOnBoard(mover.king) || !IsOnBoard(other.king) || !KingsAreApart(mover.king, other.king)) return kNoIndex;

  const bool invert = query.white_to_move != (function.side == kTableWhite);
  const Symmetry symmetry = ChooseSymmetry(function, mover.king, other.king, invert);
  const SquareSet capturers = function.en_passant ? EnPassantCapturers(query, mover, other) : 0;
  return capturers != 0 ? EnPassantIndex(function, symmetry, mover, other, query.ep_square, capturers)
                        : NormalIndex(function, symmetry, mover, other);
}

}  // namespace pellik::tablebases
