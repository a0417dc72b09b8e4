/*
 * Runs one think, from resetting the shared state to returning a value. ThinkIteratively tries the
 * book, has the root moves listed, sets the time and the first window, and lets Deepen search one
 * iteration after another until a limit, a settled result or a stop ends it. The variation travels
 * in the root tree's best_line[0]: it is installed before each iteration, replaced as better root
 * moves are found, and holds the move to play at the end. The order of the set-up matters, since
 * later steps read what earlier ones left in shared and tablebase_plan. Helper threads are started
 * just before Deepen and parked right after it.
 */
#include "engine/search/think.h"

#include "engine/eval/pawn_hash.h"
#include "engine/eval/terms.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/search/endgame_probe.h"
#include "engine/search/hooks.h"
#include "engine/search/report.h"
#include "engine/search/root.h"
#include "engine/search/root_moves.h"
#include "engine/search/stop_test.h"
#include "engine/search/threads.h"
#include "engine/search/transposition.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

constexpr int kAspiration = 40;
constexpr unsigned kHeadingClass = kChangesClass | kVariationClass;

void StartClocks() { shared.clock_start = shared.search_start = shared.last_time_read = ReadCentiseconds(); }

void ClearStopFlags() {
  shared.time_stop = false;
  shared.abort_search = false;
}

void BeginThink(SearchTree& tree, Side wtm) {
  shared.root_wtm = wtm;
  shared.root_position = tree.At(kRootPly, wtm);
  // A draw has one worth seen from both sides: 10 for the side to move is -10 for the other.
  // BuildRootMoveList compares tablebase scores with these, so they must be set before it runs.
  shared.side_draw_score[wtm] = search_options.draw_score;
  shared.side_draw_score[Opponent(wtm)] = -search_options.draw_score;
  shared.last_change_depth = shared.split_count = shared.abort_count = shared.max_blocks_used = 0;
  shared.time_check_countdown = 0;
  think_memory.book_move = false;
  tree.node_count = 0;
  tree.move_at_ply[kRootPly] = kNoMove;
  ClearStopFlags();
  StartClocks();
  PrepareHashForThink(tree);
}

void AdoptBookMove(SearchTree& tree) {
  think_memory.book_move = true;
  shared.last_root_value = shared.root_value = 0;
  tree.best_line[0] = tree.best_line[kRootPly];
  if (search_options.analyze_mode) {
    SendSearchReport({.type = ReportType::kText, .wtm = shared.root_wtm, .text = shared.kibitz_text});
  }
}

// A swindle is searched without the tables, to which every drawing move is alike.
void PlanTablebaseUse() {
  const bool swindles = tablebase_plan.swindle_active && search_options.swindle && !shared.puzzling;
  // The 0 also keeps DoTablebasesSettleRoot from ending a swindle on the draw that is already
  // known.
  tablebase_plan.egtb_think_limit = swindles ? 0 : search_options.egtb_pieces;
  if (swindles && search_options.egtb_pieces != 0) PrintAndLog(kGeneral, "Drawn at root, trying for swindle.\n");
}

void PrepareSearch(SearchTree& tree) {
  PlanTablebaseUse();
  AdvanceHashAge();
  shared.next_progress_time = kProgressInterval;
  shared.time_check_countdown = shared.nodes_between_time_checks;
  shared.noise_passed = false;
  tree.statistics = {};
}

// Tells mate from stalemate. This path bypasses EndThink, so it stamps clock_end and clears
// search_move itself; a puzzle leaves last_root_value as it was.
int ReportNoMoves(SearchTree& tree) {
  tree.best_line[0].Clear();
  tree.node_count = 1;
  shared.root_value = IsInCheck(shared.root_position) ? kMatedAtRoot : shared.side_draw_score[shared.root_wtm];
  if (!shared.puzzling) shared.last_root_value = shared.root_value;
  shared.clock_end = ReadCentiseconds();
  search_options.search_move = kNoMove;
  PrintAndLog(kHeadingClass, "              depth   time  score   variation\n");
  PrintAndLog(kHeadingClass, "                                    (no moves)\n");
  return shared.root_value;
}

// A think goes on from the variation that the last one has left, if that is deep enough to be worth it.
void PrepareFirstIteration(SearchTree& tree) {
  const PvRecord& kept = think_memory.last_pv;
  tree.best_line[0] = kept;
  // A kept path_depth of 7 starts at iteration 8, and a last value of 30 gives a window from -10
  // to 70. Without such a line there is no value to centre on, and the window is fully open.
  if (kept.path_depth > 1) {
    shared.iteration_depth = kept.path_depth + 1;
    OpenRootWindow(think_memory.last_search_value - kAspiration, think_memory.last_search_value + kAspiration);
  } else {
    shared.iteration_depth = 1;
    OpenRootWindow(-kInfinity, kInfinity);
  }
  // A move that is not in the list has to be cleared, or PickNextRootMove would pass over every
  // move while looking for it.
  if (!PromoteRootMove(search_options.search_move)) search_options.search_move = kNoMove;
  PrintAndLog(kHeadingClass, "              depth   time  score   variation (%d)\n", shared.iteration_depth);
}

// Makes sure that the next iteration follows the principal variation first, whatever has been overwritten since.
void InstallVariation(SearchTree& tree) {
  // The walk steps along a copy of the root, so the tree's own position is untouched. The first
  // illegal move ends it, and the moves before that stay installed.
  FullPosition full = shared.root_position;
  for (int ply = kRootPly; ply <= tree.best_line[0].pathl; ++ply) {
    tree.best_line[ply] = tree.best_line[ply - 1];
    const Move move = tree.best_line[ply].path[ply];
    if (!IsLegalMove(full, move)) {
      PrintAndLog(kAlways, "ERROR, not installing bogus move at ply=%d\n", ply);
      PrintAndLog(kAlways, "not installing from=%d  to=%d  piece=%d\n", move.from(), move.to(), move.piece());
      return;
    }
    InstallPvMove(full, move);
    full = After(full, move);
  }
}

void PrintTraceBanner() {
  constexpr const char* kRule = "==================================\n";
  Print("%s=      search iteration %2d       =\n%s", kRule, shared.iteration_depth, kRule);
}

// Below a tenth of a second the clock is too coarse to tell.
std::optional<std::uint64_t> MeasureSpeed(const SearchTree& tree) {
  shared.last_time_read = ReadCentiseconds();
  const int elapsed = ElapsedAt(shared.last_time_read);
  // This also rules out a division by zero. Deepen then assumes 1,000,000 nodes a second, while
  // ThinkIteratively keeps the earlier figure.
  if (elapsed <= kSecond / 10) return std::nullopt;
  return tree.node_count * kSecond / elapsed;
}

// Where an en-passant capture is or may become possible, the root is not left to the tablebases alone.
bool IsRootProbeSafe(const FullPosition& root) {
  if (!root.position.Has(kWhite, kPawn) || !root.position.Has(kBlack, kPawn)) return true;
  const Square white = FindHighestBit(root.position.Men(kWhite, kPawn));
  const Square black = FindHighestBit(root.position.Men(kBlack, kPawn));
  // A pawn on its starting rank may yet make the double step past an enemy pawn on the next file.
  // White on e2 against Black on d4 gives false; with Black on d3 the chance has gone, and without
  // an en-passant square the answer is true.
  const bool white_may_pass = RankOf(white) == kRank2 && RankOf(black) > kRank3;
  const bool black_may_pass = RankOf(black) == kRank7 && RankOf(white) <= kRank5;
  return FileDistance(white, black) != 1 ||
         (root.state.ep_square == kNoEnPassant && !white_may_pass && !black_may_pass);
}

bool DoTablebasesSettleRoot() {
  return tablebase_plan.egtb_think_limit != 0 && !tablebase_plan.egtb_root_stop_off &&
         IsRootProbeSafe(shared.root_position) && ProbeIfCovered(shared.root_position);
}

// No deeper search can find a shorter mate, and this one is nearer than the last think's.
bool IsMateSettled(int value) {
  return value >= -MatedAtPly(kRootPly + shared.iteration_depth) && value > think_memory.last_mate_value;
}

bool IsLimitReached(const SearchTree& tree) {
  const SearchOptions& limits = search_options;
  return (limits.search_depth != 0 && shared.iteration_depth >= limits.search_depth) ||
         (limits.search_nodes != 0 && tree.node_count >= static_cast<std::uint64_t>(limits.search_nodes)) ||
         (shared.thinking && Elapsed() >= shared.time_target);
}

void Deepen(SearchTree& tree) {
  int solved_iterations = 0;
  for (; shared.iteration_depth <= kMaxIteration; ++shared.iteration_depth) {
    InstallVariation(tree);
    if (search_options.trace != 0) PrintTraceBanner();
    SpaceTimeChecks(tree.node_count, Elapsed());

    const int value = SearchIteration(tree);

    PvRecord& pv = tree.best_line[0];
    // Only an unbroken run counts: with an early_exit_count of 3, accepted moves at depths 5, 6
    // and 8 do not end the think, since the miss at 7 starts the count again.
    solved_iterations = test_solutions.Accepts(pv.FirstMove()) ? solved_iterations + 1 : 0;
    const bool is_solved = solved_iterations >= test_solutions.early_exit_count;
    ReorderRootMoves();
    shared.nps = MeasureSpeed(tree).value_or(1'000'000);
    // After a stop the value means nothing, so it must not be printed or become the centre of the
    // next window.
    if (IsThinkStopped()) return;
    const bool is_last = is_solved || IsLimitReached(tree) || shared.iteration_depth == kMaxIteration ||
                         (shared.iteration_depth > 3 && (IsMateSettled(value) || DoTablebasesSettleRoot()));
    // An analysis that ends by itself shows where it has got to, however few nodes that took.
    if (is_last && search_options.analyze_mode) shared.noise_passed = true;
    if (shared.noise_passed || is_solved || value > kMateThreshold || pv.path_source == PathSource::kTablebase) {
      PrintVariation(tree, ReportType::kIteration, value, pv);
    }

    if (is_last) return;
    OpenRootWindow(value - kAspiration, value + kAspiration);
  }
}

// A think that is stopped before it has finished a root move plays the first of the list.
void EnsureMove(SearchTree& tree) {
  PvRecord& pv = tree.best_line[0];
  if (std::ranges::count(shared.root_moves, pv.FirstMove(), &RootMoveEntry::move) > 0) return;
  // Moves begin at kRootPly, so path[0] is only a filler. The list has a front here, because
  // ThinkIteratively returns early when it is empty.
  pv = {.path = {kNoMove, shared.root_moves.front().move}, .pathl = kRootPly};
}

int EndThink() {
  if (shared.smpnice && !search_options.ponder) {
    PrintAndLog(kGeneral, "terminating SMP processes.\n");
    EndHelperThreads();
  }
  shared.clock_end = ReadCentiseconds();
  search_options.search_move = kNoMove;
  return shared.last_root_value;
}

}  // namespace

void InitializeEngine() {
  InitMagicAttacks();
  DeriveEvalTables();
  hash_table.Resize(kDefaultHashBuckets);
  ResizePawnHash(kDefaultPawnHashEntries);
  AllocMainThreadBlocks();
}

// With root_list_ready set, the caller's root_moves and swindle_active are used as they stand,
// since nothing here rebuilds them.
int ThinkIteratively(Side wtm, ThinkKind kind, bool root_list_ready) {
  SearchTree& tree = RootTree();
  BeginThink(tree, wtm);
  if (!shared.booking && search_hooks.choose_book_move(tree, wtm, root_list_ready)) {
    AdoptBookMove(tree);
    return EndThink();
  }

  if (!root_list_ready) BuildRootMoveList(wtm);
  // Reads swindle_active, so it must follow BuildRootMoveList.
  PrepareSearch(tree);
  if (shared.root_moves.empty()) return ReportNoMoves(tree);
  AllocateMoveTime(kind);
  PrepareFirstIteration(tree);
  // Flags and clocks are reset a second time, so that no stop raised and no time spent during the
  // set-up counts against the search.
  ClearStopFlags();
  StartClocks();
  ForgetPostedLines();

  StartHelperThreads();
  Deepen(tree);
  ParkHelpers();

  EnsureMove(tree);
  shared.nps = MeasureSpeed(tree).value_or(shared.nps);
  // A think that was aborted for a reason other than time prints no statistics.
  const bool was_interrupted = IsAborted() && !shared.time_stop;
  if (!was_interrupted && !shared.puzzling) PrintSearchStatistics(tree);
  return EndThink();
}

}  // namespace pellik
