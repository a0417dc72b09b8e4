/*
 * Matches typed lines against the command table, then checks what the position checker prints when
 * one form of a position stops agreeing with the rest. The first test needs just the global table;
 * the second runs on the engine fixture and reads the captured output.
 */
#include "driver/commands/table.h"
#include "driver/game/consistency.h"
#include "tests/support/engine_fixture.h"

namespace pellik {
namespace {

TEST(CommandTable, ItsOrderDecidesWhatAShortenedWordMeans) {
  command_table = CommandTable();
  EXPECT_EQ(command_table.size(), 129U);
  // The word "none" stands for no row at all. An empty word is a row that was found: eight ranks
  // select the row whose word is "", while four ranks select nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"h", "history"},
      {"s", "smpgroup"},
      {"p", "perspath"},
      {"dra", "draw"},
      {"draws", "drawscore"},
      {"wh", "whisper"},
      {"whit", "white"},
      {"edi", "edit"},
      {"ed", "none"},
      {"j", "none"},
      {"pin", "none"},
      {"time 40/120", "time"},
      {"hash=8M", "hash"},
      {"a/b.bin create x.pgn 9", "create"},
      {"8/8/8/8/8/8/8/8 w", ""},
      {"8/8/8/8 w", "none"},
  };
  for (const auto& [line, word] : cases) {
    const CommandRow* const row = FindCommand(line);
    EXPECT_EQ(row == nullptr ? "none" : row->word, word) << line;
  }
}

using ConsistencyTest = EngineFixture;

TEST_F(ConsistencyTest, NamesEveryFormThatDisagrees) {
  const std::pair<void (*)(Position&), const char*> damages[] = {
      {[](Position& at) { at.rooks_queens = 0; }, "ERROR rooks_queens is bad!\n"},
      {[](Position& at) { at.census.Add(kBlack, kKnight, 1); }, "ERROR  TotalKnights(black) is wrong, good=2, bad=3\n"},
      {[](Position& at) { at.board[kE4] = kPawn; }, "ERROR!  w_pawn/board[28] don't agree!\n"},
      {[](Position& at) { at.king_square[kWhite] = kD1; }, "ERROR!  white_king is 3, should be 4\n"},
      {[](Position& at) { ++at.hash_key; }, "ERROR!  hash_key is bad.\n"},
  };
  // Each damage gets a fresh initial position, so one report can't come from an earlier damage.
  // Black starts with two knights, for example, and adding one to the census gives good=2, bad=3.
  for (const auto& [damage, report] : damages) {
    FullPosition full = InitialPosition();
    damage(full.position);
    EXPECT_THAT(OutputOf([&] { EXPECT_FALSE(IsPositionConsistent(full.position, full.state)); }),
                testing::HasSubstr(report));
  }
}

}  // namespace
}  // namespace pellik
