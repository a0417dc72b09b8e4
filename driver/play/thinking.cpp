/*
 * Runs the driver's searches through one path: BeginSearch clears the events of the last search,
 * and RunSearch raises a purpose flag, searches and lowers the flags again. Input served during
 * the search reads those flags and writes search_events, so the clearing must come first.
 */
#include "driver/play/thinking.h"

#include <utility>

#include "driver/game/game.h"
#include "driver/play/search_input.h"
#include "engine/moves/make_move.h"
#include "engine/search/think.h"
#include "engine/search/transposition.h"
#include "engine/state/options.h"

namespace pellik {
namespace {

void BeginSearch() {
  game.display_snapshot = GamePosition();
  search_events = {};
}

// `purpose` is the flag of the shared block that tells what the search is for.
Thought RunSearch(bool& purpose, Side wtm, ThinkKind kind = ThinkKind::kNormal, bool root_list_ready = false) {
  purpose = true;
  const int value = ThinkIteratively(wtm, kind, root_list_ready);
  // All three are lowered, not just `purpose`, because a predicted move turns pondering into
  // thinking in mid-search.
  shared.thinking = shared.pondering = shared.puzzling = false;
  if (search_events.quit_requested) ShutDown();
  return {RootTree().best_line[0], value, think_memory.book_move};
}

}  // namespace

Thought Think(bool root_list_ready) {
  BeginSearch();
  think_memory.last_pv.Clear();
  return RunSearch(shared.thinking, shared.side_to_move, ThinkKind::kNormal, root_list_ready);
}

Thought ThinkAfresh(bool root_list_ready) {
  ResetHashTables();
  return Think(root_list_ready);
}

Thought Puzzle() {
  BeginSearch();
  think_memory.last_pv.Clear();
  // The killers of the engine's own searches are moves of the other side at every ply.
  RootTree().ClearKillers();
  const Thought thought = RunSearch(shared.puzzling, shared.side_to_move, ThinkKind::kPuzzle);
  RootTree().ClearKillers();
  return thought;
}

Thought PonderAfter(Move expected) {
  // Unlike the other entries, this one keeps last_pv, which holds the line expected after this
  // move.
  BeginSearch();
  SearchTree& tree = RootTree();
  const Side opponent = shared.side_to_move;
  const Move last_opponent_move = std::exchange(think_memory.last_opponent_move, expected);
  // After Black's move the number goes up: pondering on Black's 12th move searches at move 13.
  // Input handling subtracts the lead while it executes a command.
  search_events.move_number_lead = opponent == kBlack ? 1 : 0;
  shared.move_number += search_events.move_number_lead;
  // Played at ply 0, the expected move leaves kRootPly to the search; afterwards the root state is
  // copied back from ply 0.
  PlayMove(tree, 0, expected, opponent);

  const Thought thought = RunSearch(shared.pondering, Opponent(opponent));

  TakeBackMove(tree, 0, expected, opponent);
  tree.ply_state[kRootPly] = tree.ply_state[0];
  shared.move_number -= search_events.move_number_lead;
  think_memory.last_opponent_move = last_opponent_move;
  return thought;
}

Thought Analyse() {
  BeginSearch();
  think_memory.last_pv.Clear();
  search_options.analyze_mode = true;
  // The pondering flag lets a script's waiting line in once the target time has passed, while
  // analyze_mode makes a typed move stop the search instead of counting as a predicted one.
  const Thought thought = RunSearch(shared.pondering, shared.side_to_move);
  search_options.analyze_mode = false;
  return thought;
}

}  // namespace pellik
