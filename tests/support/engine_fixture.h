// For tests that call the engine directly: its tables are built, and positions and moves are written as text.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "engine/board/fen.h"
#include "engine/moves/notation.h"
#include "engine/search/think.h"
#include "platform/format.h"

namespace pellik {

template <typename Action>
std::string OutputOf(Action action) {
  testing::internal::CaptureStdout();
  action();
  return testing::internal::GetCapturedStdout();
}

inline FullPosition Fen(std::string_view text) {
  const FenReading reading = ParseFen(text);
  EXPECT_TRUE(reading.position) << text << ": " << reading.text_faults << reading.position_faults;
  return reading.position.value_or(InitialPosition());
}

inline Move MoveIn(const FullPosition& full, std::string_view text) {
  const Move move = ParseMoveSilently(full, text);
  EXPECT_TRUE(move) << text << " in " << FormatFen(full);
  return move;
}

class EngineFixture : public testing::Test {
 protected:
  EngineFixture() {
    if (shared.tree_blocks[0] == nullptr) InitializeEngine();
    PutOnRootTree(InitialPosition());
  }

  static SearchTree& PutOnRootTree(const FullPosition& full) {
    SearchTree& tree = RootTree();
    tree.position = full.position;
    tree.ply_state[0] = tree.ply_state[kRootPly] = full.state;
    tree.ClearRepetitions();
    tree.ClearKillers();
    shared.side_to_move = full.wtm;
    return tree;
  }
};

// A middle game full of castling, pins, promotions and en passant.
inline constexpr const char* kBusyFen = "r3k2r/1P1pqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/Pp1BBPPP/R3K2R w KQkq";

}  // namespace pellik
