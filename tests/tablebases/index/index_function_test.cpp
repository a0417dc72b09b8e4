#include "tablebases/index/index_function.h"

#include <gtest/gtest.h>

#include <random>

#include "tablebases/catalogue.h"
#include "tests/tablebases/queries.h"

namespace pellik::tablebases {
namespace {

IndexFunction FunctionOf(TableHalf half) {
  return MakeIndexFunction(ParseTableNameCounts(tablebase_catalogue[half.table_id].name), half.side);
}

std::uint64_t IndexOf(const Query& query) { return ComputeIndex(FunctionOf(FindTableHalf(query).value()), query); }

TEST(IndexFunction, GivesTheIndexesThatTheFilesWereWrittenWith) {
  const std::pair<const char*, std::uint64_t> known[] = {
      // Three and four men: with and without pawns, and a lone king that is numbered with the other side's pawns.
      {"w Ke6 Pe5 ke8", 60675},
      {"b Ke6 Pe5 ke8", 8946},
      {"w Kd4 Rg7 kh8", 27029},
      {"w Kc3 Nf5 kg6 pd4", 1655395},
      {"b Kc3 Nf5 kg6 pd5", 1522471},
      {"b Kf6 Bb2 Ng1 kh8", 48610},
      {"b Kb6 Pa5 Pc5 ka8", 14486},
      // Five men.
      {"w Kc2 Bh4 Na7 Ne2 kf5", 24747730},
      {"b Kc2 Bh4 Na7 Ne2 kf5", 46981219},
      {"b Kb2 Bc4 Bf4 Nh1 kg7", 26590800},
      {"w Kd1 Bc4 Nf3 Pg2 kh5", 32044836},
      {"b Ke6 Pa4 Pb5 Pc5 kh8", 254001},
      {"b Kc3 Nf5 Pa2 Ph4 ke7", 28180111},
      {"b Ke1 Bc1 Nb1 ke8 pe7", 38382664},
      {"w Ka2 Bb1 Nd1 kc1 ne1", 8679028},
      // Six men without pawns. With both kings on the diagonal, a position and its reflection keep two indexes.
      {"b Ke6 Rd8 Na8 kb3 bg2 nh7", 3142824397},
      {"w Kb1 Nh1 Nh2 kc3 na8 nb8", 126875030},
      {"w Kd4 Bg8 Nf8 kh8 be8 nd8", 5489194799},
      {"b Ke1 Nb1 Ng1 Nc3 ke8 nb8", 412047557},
      {"b Kc3 Bd5 Bf4 Nh2 kb1 nb8", 281617616},
      {"w Kb2 Qd3 Qh1 Ra8 kf6 rf1", 1201992137},
      {"w Kb2 Qc4 Qa8 Rh1 kf6 ra6", 1205069432},
      // Six men with pawns, which have orders of their own.
      {"w Ka1 Rd1 Pe4 kh8 bc8 nb8", 559680780},
      {"b Ka1 Nc3 Pe4 ke8 pd4 ph7", 649662177},
      {"b Kb1 Pa2 Pb2 kg8 pg7 ph7", 123193979},
      {"w Kc1 Bf1 Nc3 Pe4 kh7 pd5", 1197409814},
      {"b Kg1 Qd1 Ra1 Ph2 kb8 ne5", 15846917623},
      {"b Kh7 Qg6 Qc1 Rd2 ke8 pe4", 899004546},
      {"w Ke1 Pc2 kb4 qe8 qd6 rd3", 990420238},
      // En passant, with one capturer and with two.
      {"w Ka1 Pa2 Pe5 kh8 pd5 d6", 83143213},
      {"w Ka1 Pc5 Pe5 kh8 pd5 d6", 83143583},
      {"b Kh1 Pa2 Pd4 kb8 pc4 d3", 89288417},
      {"b Kh1 Nb1 Pd4 kb8 pe4 d3", 231623365},
      {"w Kc1 Pd5 Pf5 kh8 pe5 ph7 e6", 1874566145},
      {"b Kc1 Bf1 Nc3 Pe4 kh7 pd4 e3", 13649926693},
      {"w Kb1 Pa2 Pd5 Pf5 kh8 pe5 e6", 1174331152},
  };
  for (const auto& [position, index] : known) EXPECT_EQ(IndexOf(QueryOf(position)), index) << position;
}

TEST(IndexFunction, AnEnPassantSquareCountsOnlyWhereAPawnCanCapture) {
  for (const char* position : {
           "w Ka1 Pa2 Pb5 kh8 pd5 d6",  // no pawn stands beside
           "w Ka1 Pa2 Ph4 kh8 pa5 a6",  // nor round the edge of the board
           "w Ka1 Pa2 Pe5 kh8 pd4 d6",  // no pawn has passed
           "w Ka1 Pa2 Pe5 kd7 pd5 d6",  // nor could one have
           "w Ka1 Pa2 Pe4 kh8 pd4 d3",  // the wrong side's rank
           "w Ka1 Pa2 Pe5 kh8 nd5 d6",
       }) {
    Query query = QueryOf(position);
    const std::uint64_t index = IndexOf(query);
    query.ep_square = no_ep_square;
    EXPECT_EQ(index, IndexOf(query)) << position;
  }
}

Men Folded(Symmetry symmetry, const Men& men) {
  return {Fold(symmetry, men.pawns), Fold(symmetry, men.knights), Fold(symmetry, men.bishops),
          Fold(symmetry, men.rooks), Fold(symmetry, men.queens),  kFoldedSquare[symmetry][men.king]};
}

// The men stand on the ranks 2 to 5, out of reach of the kings, of which one is off the long diagonals.
Query RandomPosition(TableHalf half, std::mt19937& random) {
  Query query = QueryOf(half.side == kTableWhite ? "w Kc8 kg8" : "b Kc8 kg8");
  const std::string_view name = tablebase_catalogue[half.table_id].name;
  SquareSet taken = 0;
  for (std::size_t letter = 1; letter < name.size(); ++letter) {
    if (name[letter] == 'k') continue;
    int square = 0;
    do square = 8 + static_cast<int>(random() % 32);
    while ((taken & Only(square)) != 0);
    taken |= Only(square);
    PutMan(query, static_cast<char>(letter < name.rfind('k') ? std::toupper(name[letter]) : name[letter]), square);
  }
  return query;
}

TEST(IndexFunction, EveryTableFitsItsEntryCountAndReadsTheSameFromBothColoursAndWings) {
  std::mt19937 random;
  std::uint64_t left_out = 0;
  for (int id = 1; id <= kTables; ++id) {
    for (const TableSide side : {kTableWhite, kTableBlack}) {
      const TablebaseDescriptor& table = tablebase_catalogue[id];
      SCOPED_TRACE(std::string(table.name) + (side == kTableWhite ? " w" : " b"));
      const IndexFunction function = FunctionOf({id, side});
      const std::uint64_t range = function.normal.Size() + (function.en_passant ? function.en_passant->Size() : 0);
      ASSERT_GE(range, table.entry_count[side]);
      left_out += range - table.entry_count[side];

      const Query query = RandomPosition({id, side}, random);
      constexpr Symmetry kHalfTurn = kMirrorFiles | kMirrorRanks;
      const Query twin = {Folded(kHalfTurn, query.black), Folded(kHalfTurn, query.white), !query.white_to_move,
                          no_ep_square};
      EXPECT_EQ(FindTableHalf(query).value().table_id, id);
      EXPECT_EQ(FindTableHalf(twin).value().table_id, id);
      EXPECT_LT(IndexOf(query), table.entry_count[side]);
      // "kpkp" alone has the same men on both sides and yet two halves.
      if (std::string_view(table.name) == "kpkp") continue;
      EXPECT_EQ(FindTableHalf(twin)->side, FindTableHalf(query)->side);
      EXPECT_EQ(IndexOf(twin), IndexOf(query));
    }
  }
  // The indexes after the last legal position of each table, all told: a slip in any entry count would change it.
  EXPECT_EQ(left_out, 1707823U);
}

}  // namespace
}  // namespace pellik::tablebases
