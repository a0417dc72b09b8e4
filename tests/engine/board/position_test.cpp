/*
 * Pins down what a position is to the rest of the engine: its hash keys, what its sliders attack,
 * how it is read from and written as FEN, and how it is mirrored. The tests mostly read a FEN into
 * a FullPosition and compare the whole of it, or its text, so that a field lost on the way shows
 * up. Faulty FENs go to ParseFen directly, which hands back the complaints in place of a position.
 */
#include "engine/board/position.h"

#include <random>
#include <tuple>

#include "engine/board/setup.h"
#include "engine/moves/make_move.h"
#include "tests/support/engine_fixture.h"

namespace pellik {
namespace {

using testing::HasSubstr;
using PositionTest = EngineFixture;

// Books are looked up by these keys. Other Zobrist numbers, or the same ones handed out in another
// order, would leave play correct but make existing books useless. The key after e4 also covers
// the update that a move makes.
TEST_F(PositionTest, KeysAreThoseOfExistingBooks) {
  const FullPosition start = InitialPosition();
  EXPECT_EQ(start.position.hash_key, 0xA2D19E4CEE45CA9E);
  EXPECT_EQ(start.position.pawn_hash_key, 0x4C554E226A2EFC24U);
  EXPECT_EQ(After(start, MoveIn(start, "e4")).position.hash_key, 0x256678B0CD4C98E4U);
  EXPECT_THAT(zobrist.side_keys, testing::ElementsAre(0xF09E5EFD02768135, 0x8FDC91EE2D536CE9));
}

TEST_F(PositionTest, SlidersAttackWhatTheyCanSee) {
  std::mt19937_64 random(1);
  for (int trial = 0; trial < 500; ++trial) {
    const Bitboard crowd = random();
    // Combining two random words leaves about a quarter of the squares occupied, 16 of 64, so that
    // lines of many lengths occur.
    const Bitboard occupied = crowd & random();
    for (Square from = 0; from < kSquares; ++from) {
      Bitboard seen = 0;
      for (const Square to : SquaresOf(bishop_lines[from] | rook_lines[from])) {
        // Only the squares strictly between count as blocking, so the first man on a line is
        // itself attacked. With a rook on a1 and a man on a4 the rook sees a2, a3 and a4, but not
        // a5.
        if ((between_mask[from][to] & occupied) == 0) seen |= SetMask(to);
      }
      ASSERT_EQ(BishopAttacks(from, occupied), seen & bishop_lines[from]);
      ASSERT_EQ(RookAttacks(from, occupied), seen & rook_lines[from]);
    }
  }
}

TEST_F(PositionTest, FenIsReadLenientlyAndWrittenOneWay) {
  const std::pair<const char*, const char*> cases[] = {
      {"4k/5ppp/////PPP/3K/ w", "4k3/5ppp/8/8/8/8/PPP5/3K4 w  -"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KKqq - 12 40", "r3k2r/8/8/8/8/8/8/R3K2R b Kq"},
      {"nbkqbrnr/pppppppp/8/8/8/8/PPPPPPPP/NBKQBRNR w - 0 1", "nbkqbrnr/pppppppp/8/8/8/8/PPPPPPPP/NBKQBRNR w  -"},
      // The en-passant square stays only with a capturer beside the pawn and two empty squares behind it.
      {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6", "4k3/8/8/3Pp3/8/8/8/4K3 w  - e6"},
      {"4k3/8/8/4p3/8/8/8/4K3 w - e6", "4k3/8/8/4p3/8/8/8/4K3 w  -"},
      {"4k3/4p3/8/3Pp3/8/8/8/4K3 w - e6", "4k3/4p3/8/3Pp3/8/8/8/4K3 w  -"},
      {"4k3/8/8/p7/7P/8/8/4K3 w - a6", "4k3/8/8/p7/7P/8/8/4K3 w  -"},
      {"4k3/8/8/3Pp3/8/8/8/4K3 b - e6", "4k3/8/8/3Pp3/8/8/8/4K3 b  -"},
  };
  for (const auto& [read, written] : cases) {
    EXPECT_EQ(FormatFen(Fen(read)), written);
    FullPosition without_clock = Fen(read);
    // The written form carries no clock and so reads back as zero. The case with a clock of 12
    // could not compare equal without this.
    without_clock.state.fifty_moves = 0;
    EXPECT_EQ(Fen(written), without_clock);
  }
}

// Missing counters read as clock 0 and move 1. Values out of range are brought into it: a clock of
// 300 becomes 255, and move 0 becomes 1.
TEST_F(PositionTest, FenGivesTheCountersThatItHas) {
  const std::tuple<const char*, int, int> cases[] = {
      {"4k3/8/8/8/8/8/R7/4K3 b - - 37 80", 37, 80},
      {"4k3/8/8/8/8/8/R7/4K3 b - 99 2", 99, 2},  // without the en-passant field, as for a variant without castling
      {"4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 41", 0, 41},
      {"4k3/8/8/8/8/8/R7/4K3 w", 0, 1},
      {"4k3/8/8/8/8/8/R7/4K3 w - - 300 0", 255, 1},
      {"4k3/8/8/8/8/8/R7/4K3 w - - bm Ra8", 0, 1},  // the operations of a test suite's line
  };
  for (const auto& [text, clock, move_number] : cases) {
    EXPECT_EQ(Fen(text).state.fifty_moves, clock) << text;
    EXPECT_EQ(ParseFen(text).move_number, move_number) << text;
  }
}

TEST_F(PositionTest, NoIllegalPositionIsSetUp) {
  const std::pair<const char*, const char*> cases[] = {
      {"35k/8/8/8/8/8/8/4K3 w", "more than 8 squares on one rank\n"},
      {"4k3/8/8/8/8/8/8/4K3", "side to move is bad\n"},
      {"4k3/8/8/8/8/8/8/4K2R w X", "castling status is bad.\n"},
      {"4k3/8/8/8/8/8/8/4K3 w K", "ERROR-- castling status does not match board position\n"},
      {"4k3/8/8/8/8/8/8/3K3R w K", "ERROR-- castling status does not match board position\n"},
      {"4k3/8/8/8/8/8/8/4K3 w - x9", "enpassant status is bad.\n"},
      {"4k3/8/8/8/8/8/8/4K3 w - e6", "enpassant status is bad (must be on 3rd/6th rank only.\n"},
      {"8/8/8/8/8/8/8/4K3 w", "illegal position, no black king\n"},
      {"4k3/8/8/8/8/8/8/K3K3 w", "illegal position, too many white kings\n"},
      {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w", "illegal position, too many white pawns\n"},
      {"4k3/nnnnnnnn/nnnnnnnn/nn6/8/8/8/4K3 w", "too many black knights\nillegal position, too many black pieces\n"},
      {"4k3/8/8/8/8/8/8/p3K3 w", "illegal position, black pawns on first/eighth rank(s)\n"},
      {"4k3/8/8/8/8/8/8/K3R3 w", "ERROR side not on move is in check!\n"},
  };
  for (const auto& [fen, fault] : cases) {
    const FenReading reading = ParseFen(fen);
    EXPECT_FALSE(reading.position) << fen;
    // The complaints come in two texts, and one position may earn several lines, as the nine...
    // knights show, so the expected fault need only be contained in them.
    EXPECT_THAT(reading.text_faults + reading.position_faults, HasSubstr(fault)) << fen;
  }
}

// Flip swaps the colours and the ranks: White's K becomes Black's k, Black's q becomes White's Q,
// and c6 becomes c3. Flop mirrors the files, so c6 becomes f6, but it must drop the castling
// rights, because the kings land on the d-file.
TEST_F(PositionTest, MirroringBringsRightsAndEnPassantInLine) {
  const FullPosition full = Fen("r3k3/8/8/1Pp5/8/8/8/4K2R w Kq c6");
  EXPECT_EQ(Flip(full), Fen("4k2r/8/8/8/1pP5/8/8/R3K3 b Qk c3"));
  EXPECT_EQ(Flop(full), Fen("3k3r/8/8/5pP1/8/8/8/R2K4 w - f6"));
}

}  // namespace
}  // namespace pellik
