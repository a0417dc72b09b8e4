/*
 * Works out attack sets by walking rays square by square, and stores them so that later queries
 * need no walking. The sets for knights, kings, empty-board lines and the squares between two
 * squares are constants. Those of sliders among blockers are filled in at run time, by the same
 * ray walk, for every arrangement of blockers that matters. Until InitMagicAttacks has run, the
 * magics hold null pointers, so BishopAttacks and RookAttacks must not be called before it.
 */
#include "engine/board/attacks.h"

#include "platform/numa.h"

namespace pellik {
namespace {

struct Step {
  int files;
  int ranks;
};
using Directions = std::array<Step, 4>;

constexpr Directions kDiagonal = {{{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
constexpr Directions kStraight = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// The test looks at the ray gathered so far, so the first occupied square is included and ends the
// walk. From a1 along the rank with a man on d1, the result is b1, c1 and d1. The starting square
// is never part of it, nor does a man there matter.
constexpr Bitboard WalkRay(Square from, Step step, Bitboard occupied) {
  Bitboard ray = 0;
  int file = FileOf(from) + step.files;
  int rank = RankOf(from) + step.ranks;
  for (; IsOnBoard(file, rank) && (ray & occupied) == 0; file += step.files, rank += step.ranks) {
    ray |= SetMask(SquareAt(file, rank));
  }
  return ray;
}

constexpr Bitboard WalkRays(Square from, const Directions& directions, Bitboard occupied) {
  Bitboard rays = 0;
  for (const Step step : directions) rays |= WalkRay(from, step, occupied);
  return rays;
}

// The king distance is the number of steps if the squares share a line. From a1 to d4 it is 3,
// which gives the step (1, 1); from a1 to c2 it is 2, which does not divide the one rank, so the
// pair is rejected. Length 0 must be tested first, since it would be a divisor.
constexpr Bitboard SquaresBetween(Square from, Square to) {
  const int files = FileOf(to) - FileOf(from);
  const int ranks = RankOf(to) - RankOf(from);
  const int length = KingDistance(from, to);
  if (length == 0 || files % length != 0 || ranks % length != 0) return ~Bitboard{0};
  // The target acts as the blocker, so it is always the last square of the ray, and the
  // exclusive-or takes it out. Neighbouring squares leave the empty set.
  return WalkRay(from, {files / length, ranks / length}, SetMask(to)) ^ SetMask(to);
}

constexpr Bitboard KnightLeaps(Square from) {
  Bitboard leaps = 0;
  for (Square to = 0; to < kSquares; ++to) {
    // The product is 2 only for one step by two.
    if (FileDistance(from, to) * RankDistance(from, to) == 2) leaps |= SetMask(to);
  }
  return leaps;
}

// With every square occupied, each of the eight rays stops after its first square.
constexpr Bitboard KingSteps(Square from) {
  constexpr Bitboard kAllBlocked = ~Bitboard{0};
  return WalkRays(from, kDiagonal, kAllBlocked) | WalkRays(from, kStraight, kAllBlocked);
}

using Multipliers = BySquare<std::uint64_t>;

// clang-format off
constexpr Multipliers bishop_multiplier = {
    0x0044103000448280, 0x00200400C2004822, 0x6010012041004880, 0x0020908100210402,
    0x0482021106000000, 0x40008A2060080A01, 0x1881080210041008, 0x04004428080E1041,
    0x8020840404280201, 0x4818820408020058, 0x1002080204202001, 0x001008085D00400E,
    0x82006510C0000010, 0x0802008220208000, 0x0201222090041040, 0x1602402402325001,
    0x0310002142024808, 0x0090100850009088, 0x0088000400240012, 0x28D0205104028110,
    0x8004202202010400, 0x0801101808080400, 0x000882404E082000, 0x0200905100809000,
    0x0802502440050840, 0xA308200404015206, 0x0408040508004810, 0x0502080014004008,
    0x0002040102008200, 0x8810104002080204, 0x2064030004090144, 0x23004842008C0410,
    0x200120500420A458, 0x2000D01020081203, 0x0C00140200102080, 0x4002004040040101,
    0x0840008208010100, 0x2830100109188088, 0x18500408881100C0, 0x8CA20089001A0040,
    0x0004100208301020, 0x4008420220001064, 0x0000201058013000, 0x0206402011001800,
    0x0004C80100420404, 0x06920C4802000020, 0x0802420801080200, 0x0041140400820040,
    0x1808821002A08000, 0x0002008208026000, 0x42E2102084100002, 0x0000000820881482,
    0x80098010A212000C, 0x0201208202121004, 0x0010200234004828, 0x20848104010208C0,
    0x42112481C4202000, 0x0400810058020804, 0x0840014031080800, 0x8480044100420200,
    0x3003010120224400, 0x0920146408900104, 0x00004104C8008500, 0x2051040910440100,
};
// In the order a1 to h8. Each number is tied to the mask and index width that FillMagics works out
// for its square: two sets of blockers may share an entry only if their attacks are equal.
constexpr Multipliers rook_multiplier = {
    0x2180022080400010, 0x0140002000100040, 0x4500124100082000, 0x0180100080180006,
    0x4200040200102008, 0x0280040001220080, 0x0200040200014088, 0x0100010000409822,
    0x40A180008021C008, 0x4041002040010082, 0x0011002001024410, 0x6008808010000800,
    0x2000808004000800, 0x020801080410C020, 0x700400A904121008, 0x9005000888422100,
    0x5080004000200041, 0x20028C8020024001, 0x004A020020401080, 0x00C0220010084200,
    0x0200808008000400, 0x0001010002040008, 0x04200400B0120108, 0x0000020000408924,
    0x0000802180004011, 0x2200208100400100, 0xA410008080102000, 0x0000100080800800,
    0x1005004500080050, 0x2142000200051008, 0x4600104400414208, 0x0440109200010064,
    0x902040002280008C, 0x001000E011400044, 0x21F0802000801001, 0x0054100480800801,
    0xD008004200400400, 0x0400040080800200, 0x0850108204000861, 0x0280340182000841,
    0x0000800040018020, 0x0210004020004008, 0x4001002000410010, 0x2001001000090020,
    0x4001001008010004, 0x9002000804010100, 0x00012801102400A2, 0xE000040492420009,
    0x4008208000410500, 0x8000204000950300, 0x00045100E0084100, 0x04000C1000210100,
    0x0020080080040080, 0x090A002824508200, 0x0010421008910400, 0x0048448411024A00,
    0x00FFFCDDFCED714A, 0x007FFCDDFCED714A, 0x003FFFCDFFD88096, 0x8000050020100009,
    0x800200080510A002, 0x0002000411105882, 0x00C200041820C102, 0x0001FFFAABFAD1A2,
};
// clang-format on

// The rook multipliers of these squares merge blockers that have the same attacks, and so need one index bit less.
constexpr Bitboard kDenseRookSquares = SetMask(kA8, kB8, kC8, kH8);

// The sizes are the sums of all the squares' slices, two to the power of the index bits each. Full
// rook indices would need 102400 entries; the dense squares save 2048 each on a8 and h8 and 1024
// each on b8 and c8, which leaves 96256. A change to the masks or the dense squares must change
// these too.
struct SliderAttacks {
  std::array<Bitboard, 5248> bishop_attacks;
  std::array<Bitboard, 96256> rook_attacks;
};

// A man at the end of a ray hides nothing.
Bitboard BlockingSquares(Square square, const Directions& directions) {
  // An edge counts as far only if the square is not on it, since a rook on a1 can be blocked all
  // along rank 1. Its mask is a2 to a7 and b1 to g1, 12 squares.
  const Bitboard far_ranks = back_ranks & ~RankMask(RankOf(square));
  const Bitboard far_files = ~files_b_to_g & ~FileMask(FileOf(square));
  return WalkRays(square, directions, 0) & ~far_ranks & ~far_files;
}

// Gives each square the next slice of `table` and fills it. The slices follow one another without
// gaps, so `table` must have room for all of them.
void FillMagics(BySquare<Magic>& magics, Bitboard* table, const Directions& directions, const Multipliers& multipliers,
                Bitboard dense_squares) {
  for (Square square = 0; square < kSquares; ++square) {
    const Bitboard mask = BlockingSquares(square, directions);
    const int index_bits = CountBits(mask) - (Contains(dense_squares, square) ? 1 : 0);
    // The shift keeps just the top index bits of the product. A rook on a1 has 12, so the shift is
    // 52 and the index runs from 0 to 4095. The magic must be complete before the loop below,
    // which finds its places through Entry.
    magics[square] = {mask, multipliers[square], table, 64 - index_bits};
    table += std::size_t{1} << index_bits;

    Bitboard blockers = 0;
    do {
      // On a dense square several subsets write to the same entry, each time with the same
      // attacks.
      magics[square].Entry(blockers) = WalkRays(square, directions, blockers);
      // Subtracting the mask carries through the bits outside it. For mask 101 in binary the
      // subsets come as 000, 001, 100, 101 and then 000 again, which ends the loop; hence the test
      // at the bottom, as the empty set must be filled too.
      blockers = (blockers - mask) & mask;  // the next subset of the mask
    } while (blockers != 0);
  }
}

}  // namespace

// Being constinit, these tables are ready before any code runs and need no call to set them up.
constinit const BySquare<Bitboard> knight_attacks = TabulateSquares(KnightLeaps);
constinit const BySquare<Bitboard> king_attacks = TabulateSquares(KingSteps);
constinit const BySquare<Bitboard> bishop_lines = TabulateSquares([](Square at) { return WalkRays(at, kDiagonal, 0); });
constinit const BySquare<Bitboard> rook_lines = TabulateSquares([](Square at) { return WalkRays(at, kStraight, 0); });
constinit const BySquare<BySquare<Bitboard>> between_mask = TabulateSquarePairs(SquaresBetween);

// The magics point into this one block, so it must stay allocated as long as attacks are looked
// up.
void InitMagicAttacks() {
  auto& [bishop_attacks, rook_attacks] = *static_cast<SliderAttacks*>(AllocatePages(sizeof(SliderAttacks)));
  // No bishop square is dense, so each uses all the bits of its mask.
  FillMagics(bishop_magics, bishop_attacks.data(), kDiagonal, bishop_multiplier, 0);
  FillMagics(rook_magics, rook_attacks.data(), kStraight, rook_multiplier, kDenseRookSquares);
}

}  // namespace pellik
