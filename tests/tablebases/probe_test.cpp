/*
 * Probes whole positions and compares the scores with known mates, planted entries or
 * tb_unavailable. Large tables are sparse files of the true size, in which zero bytes read as
 * draws, and Plant sets the entry of one position, so a right score also proves the offset. Some
 * tests then have the engine itself play into such a position and look for the score in its
 * output.
 */
#include <gmock/gmock.h>

#include "tablebases/tablebases.h"
#include "tests/support/engine_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/tablebases/queries.h"
#include "tests/tablebases/table_writer.h"

namespace pellik::tablebases {
namespace {

TEST(Probe, AnswersForEitherColourAndEitherSideToMove) {
  ASSERT_EQ(InitTablebases(kCompressedTables), 3);
  const Cache cache;
  // A position with colours exchanged is answered from the same files: in "b kb3 rh8 Ka1" black
  // has the rook, and krk still gives the win.
  const std::pair<const char*, int> known[] = {
      {"w Kb6 Rh1 ka8", WinIn(1)},  {"b kb3 rh8 Ka1", WinIn(1)}, {"b Kb6 Qb7 ka8", LossIn(0)},
      {"w kb3 rh7 Ka1", LossIn(1)}, {"b Kb6 Qc7 ka8", 0},        {"w Kg2 Pd4 kb6", 0},
      {"b Kb7 pc5 ke3", WinIn(11)},
  };
  for (const auto& [position, value] : known) EXPECT_EQ(Probe(position), value) << position;
}

TEST(Probe, HasNoValueForWhatNoTableHolds) {
  ASSERT_EQ(InitTablebases(kPlainTables), 3);
  EXPECT_EQ(Probe("w Kb6 Rh1 ka8"), tb_unavailable) << "there is no cache yet";
  const Cache cache;
  for (const char* position : {
           "w Ke1 ke8", "w Ke1 Na1 ke8", "w Ke1 Ba1 Bb1 Bc1 Bd1 ke8",  // four bishops are not a rook
           "w Ke1 Qa1 Qb1 Qc1 ke8 qa8 qb8 qc8", "w Ke1 Pa2 Nb1 Bc1 Rd1 ke8",
           "w Ke1 Ra1 ke2",  // the kings touch
           "w Kd4 Rf8 kh8",  // black is in check, and the index is past the last entry
       }) {
    EXPECT_EQ(Probe(position), tb_unavailable) << position;
  }
  Query kingless = QueryOf("w Kb6 Rh1 ka8");
  // Squares end at 63, so this king stands nowhere on the board.
  kingless.black.king = 64;
  EXPECT_EQ(ProbeTablebases(kingless), tb_unavailable);
}

TEST(Probe, ReadsEveryKindOfByte) {
  // A byte s from 1 to 126 is a win in 127 - s, and one from -1 to -126 a loss in 126 + s. The
  // values -127 and -128 lie outside this rule and hold the loss and the win that are one move
  // longer.
  const std::pair<int, int> meanings[] = {{0, 0},
                                          {1, WinIn(126)},
                                          {126, WinIn(1)},
                                          {127, tb_unavailable},
                                          {-1, LossIn(125)},
                                          {-126, LossIn(0)},
                                          {-127, LossIn(126)},
                                          {-128, WinIn(127)}};
  // One cache serves every round, so each registration must drop the blocks of the file before it,
  // or all rounds would read the first value, 0.
  const Cache cache;
  for (const auto& [stored, value] : meanings) {
    const ScratchDirectory directory;
    directory.Write("krk.nbw", std::string(27030, static_cast<char>(stored)));
    InitTablebases(directory.Path());
    EXPECT_EQ(Probe("w Kb6 Rh1 ka8"), value) << stored;
  }
}

TEST(Probe, KnowsTheLossesThatAreTooLongForAByte) {
  const ScratchDirectory directory;
  // The file says draw everywhere. A byte reaches no further than a loss in 126, so the 127 below
  // must come from the program itself.
  WriteSparseFile(directory.Path("kppkp.nbb"), 89391280);
  ASSERT_EQ(InitTablebases(directory.Path()), 5);
  const Cache cache;
  for (const std::string rest :
       {"Kc3 ka3 pb7", "Kc3 ka3 pb6", "Kd3 ka3 pb7", "Kd3 ka3 pb6", "Kd3 kb3 pb5", "Kc3 ka2 pb5", "Kd1 kb2 pb5"}) {
    EXPECT_EQ(Probe("b Pe3 Pe4 " + rest), LossIn(127)) << rest;
  }
  EXPECT_EQ(Probe("b Pe3 Pe4 Kc3 ka3 pb5"), 0);
}

// Makes the files of a split half from `first` up to but not including `end`, at their true sizes.
void WriteExtents(const ScratchDirectory& directory, const char* name, TableSide side, int first, int end) {
  const std::uint64_t bytes = tablebase_catalogue[HalfOf(name, side).table_id].Bytes(side);
  for (int extent = first; extent < end; ++extent) {
    // The last extent gets what is left. The end must not lie past it, or the unsigned subtraction
    // wraps round and yields a full extent. Numbers are hexadecimal: extent 12 is named c.
    WriteSparseFile(directory.Path(Format("%s.%x.%s", name, extent, side == kTableWhite ? "nbw" : "nbb")),
                    std::min(kExtentBytes, bytes - extent * kExtentBytes));
  }
}

// What the real program thinks of a move, with the tables of these directories.
std::string Verdict(const std::string& path_list, const char* fen, const char* move) {
  return Converse(ScratchDirectory(), Format("ponder off\negtb\nnoise 0\nsd 2\nsetboard %s\nsearch %s\ngo", fen, move),
                  {"tbpath=" + path_list});
}

TEST(Probe, ReadsASingleFileBeyondFourGibibytes) {
  const ScratchDirectory directory;
  WriteSparseFile(directory.Path("kbnkbn.nbw"), 5489194800);
  // This is the last entry. Cut to 32 bits its index would be 1194227503, where a zero would be
  // read as a draw.
  Plant(directory.Path("kbnkbn.nbw"), 5489194799, {127 - 9});
  ASSERT_EQ(InitTablebases(directory.Path()), 6);
  const Cache cache;
  EXPECT_EQ(Probe("w Kd4 Bg8 Nf8 kh8 be8 nd8"), WinIn(9));
  EXPECT_EQ(Probe("b kd4 bg8 nf8 Kh8 Be8 Nd8"), WinIn(9));
  EXPECT_EQ(Probe("w Kd4 Bg8 Nf8 kh8 be8 nc8"), 0);
  EXPECT_THAT(Verdict(directory.Path(), "4bNBk/1n6/8/8/3K4/8/8/8 b", "Nd8"),
              testing::HasSubstr(" Mat09   1. ... Nd8 <EGTB>"));
}

TEST(Probe, ReadsSixteenBitEntries) {
  const ScratchDirectory directory;
  WriteSparseFile(directory.Path("kppkpp.nbw"), 2 * std::uint64_t{1917741812});
  // Sixteen-bit entries hold the score itself, low byte first: 0x7F7F is 32767 - 128, and the
  // bytes CA 80 are 0x80CA, or -32566 = 200 - 32766.
  Plant(directory.Path("kppkpp.nbw"), 2 * std::uint64_t{1874566145}, "\x7F\x7F");
  Plant(directory.Path("kppkpp.nbw"), 2 * std::uint64_t{123193979}, "\xCA\x80");
  ASSERT_EQ(InitTablebases(directory.Path()), 6);
  const Cache cache;
  EXPECT_EQ(Probe("w Kc1 Pd5 Pf5 kh8 pe5 ph7 e6"), WinIn(128));
  EXPECT_EQ(Probe("b kc8 pd4 pf4 Kh1 Pe4 Ph2 e3"), WinIn(128));
  // Without the en-passant square the same men have another entry, which is still zero.
  EXPECT_EQ(Probe("w Kc1 Pd5 Pf5 kh8 pe5 ph7"), 0);
  EXPECT_EQ(Probe("b Kb1 Pa2 Pb2 kg8 pg7 ph7"), LossIn(200));
  EXPECT_THAT(Verdict(directory.Path(), "7k/4p2p/8/3P1P2/8/8/8/2K5 b", "e5"),
              testing::HasSubstr(" Mat128   1. ... e5 <EGTB>"));
}

TEST(Probe, ReadsSplitTablesAsFarAsTheirExtentsWereFound) {
  const ScratchDirectory first;
  const ScratchDirectory second;
  WriteExtents(first, "kqrpkn", kTableBlack, 0, 3);
  WriteExtents(second, "kqrpkn", kTableBlack, 3, 9);
  // The offset counts from the start of extent 7. Here entries are single bytes, and 4 - 126 =
  // -122 is a loss in 4.
  Plant(second.Path("kqrpkn.7.nbb"), 15846917623 - 7 * kExtentBytes, {static_cast<char>(4 - 126)});
  WriteExtents(second, "kbnpkp", kTableBlack, 0, 13);
  Plant(second.Path("kbnpkp.c.nbb"), 2 * 13649926693 - 12 * kExtentBytes, "\xD3\x7E");
  const Cache cache;

  ASSERT_EQ(InitTablebases(first.Path() + ";" + second.Path()), 6);
  EXPECT_EQ(Probe("b Kg1 Qd1 Ra1 Ph2 kb8 ne5"), LossIn(4));
  EXPECT_EQ(Probe("b Kc1 Bf1 Nc3 Pe4 kh7 pd4 e3"), WinIn(300));
  // White's own move is counted too, so black's loss in 4 shows as a mate in 5.
  EXPECT_THAT(Verdict(first.Path() + "," + second.Path(), "1k6/8/8/4n3/8/8/3Q3P/R5K1 w", "Qd1"),
              testing::HasSubstr(" Mat05   1. Qd1 <EGTB>"));

  ASSERT_EQ(InitTablebases(first.Path()), 6);
  // This entry is in extent 7, which only the second directory has; the next position is answered
  // from the extents in the first.
  EXPECT_EQ(Probe("b Kg1 Qd1 Ra1 Ph2 kb8 ne5"), tb_unavailable);
  EXPECT_EQ(Probe("b Kg8 Qd7 Rc7 Ph2 ka1 ne5"), 0);
}

}  // namespace
}  // namespace pellik::tablebases
