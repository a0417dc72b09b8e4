#include "driver/commands/table.h"
#include "driver/console/command.h"
#include "driver/game/game.h"
#include "engine/state/options.h"
#include "engine/state/score.h"
#include "tests/support/engine_fixture.h"

namespace pellik {
namespace {

using GameCommandsTest = EngineFixture;

// Even where only the move number goes back to 1, the game may go on: the mate that was announced and the end of the
// game that was seen are gone.
TEST_F(GameCommandsTest, GoingBackToMoveOneForgetsTheEndOfTheGame) {
  command_table = CommandTable();
  for (const auto& [line, move_number] : {std::pair{"reset 0", 3}, {"remove", 1}}) {
    shared.move_number = move_number;
    game.game_over = true;
    think_memory.last_mate_value = kMate - 3;
    OutputOf([&] { ExecuteCommand(line); });
    EXPECT_FALSE(game.game_over) << line;
    EXPECT_EQ(think_memory.last_mate_value, 0) << line;
    EXPECT_EQ(shared.move_number, 1) << line;
  }
}

}  // namespace
}  // namespace pellik
