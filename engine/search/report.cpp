/*
 * Turns the state of the search into text for three readers: the console and log, a front end that
 * reads "post" lines, and a chess server. PrintVariation and PrintFailHigh print their line, leave
 * its text in shared.kibitz_text, and pass it through SendKibitzText to SendSearchReport, which
 * decides by level and options who gets it. PrintFailLow and the tables at the end go no further
 * than the console and log. Most of the state is in the shared block, so the text must be set
 * there before SendKibitzText is called.
 */
#include "engine/search/report.h"

#include <atomic>
#include <cinttypes>
#include <mutex>

#include "engine/board/words.h"
#include "engine/moves/generate.h"
#include "engine/moves/notation.h"
#include "engine/search/clock.h"
#include "engine/search/transposition.h"
#include "engine/state/number_text.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// Since the engine began to think for its own move; a search on the opponent's time counts only once it has turned
// into the think.
std::atomic<int> lines_posted_while_thinking = 0;

void Chatter(const std::string& text) {
  // The channel wins over both whisper and kibitz: with channel 7 the lead is "tell 7", whatever
  // the whisper bit says.
  const auto& [kibitz_level, channel, channel_title, ics, post, xboard_mates] = report_options;
  std::string prefix = (kibitz_level & ReportOptions::kWhisper) != 0 ? "whisper" : "kibitz";
  if (channel != 0) prefix = Format("tell %d", channel);
  if (channel != 0 && !channel_title.empty()) prefix += Format(" (%s) ", channel_title.c_str());
  Print("%s%s %s\n", ics ? "*" : "", prefix.c_str(), text.c_str());
}

void ChatterReport(const SearchReport& report, int level) {
  // Without measurable time the node count itself stands for the speed, which avoids a division by
  // zero.
  const std::string nps = FormatCount(report.time > 0 ? report.nodes * kSecond / report.time : report.nodes);
  const std::string time = FormatClockTime(report.time);
  const std::string value = FormatScoreSigned(report.value, report.wtm);
  const bool is_substantial = report.nodes > 5000;
  switch (report.type) {
    case ReportType::kMateAnnouncement:
      // Here the value counts moves and is no score, so 3 gives "mate in 3 moves", -3 gives "mated
      // in 3 moves", and 0 says nothing.
      if (report.value != 0)
        Chatter(Format("%s in %d moves.\n", report.value > 0 ? "mate" : "mated", std::abs(report.value)));
      break;
    case ReportType::kSummary:
      Chatter(Format("ply=%d; eval=%s; nps=%s; time=%s; egtb=%" PRIu64, report.depth, value.c_str(), nps.c_str(),
                     time.c_str(), report.hits));
      // From level 3 on, the summary brings its line along, even for a search too small to have
      // the line chattered by itself.
      if (level >= static_cast<int>(ReportType::kSummaryLine)) Chatter(report.text);
      break;
    case ReportType::kSummaryLine:
      if (is_substantial) Chatter(report.text);
      break;
    case ReportType::kText: Chatter(report.text); break;
    case ReportType::kIteration:
      if (!is_substantial) break;
      Chatter(Format("d%d-> %s/s %s %s %s %s", report.depth, nps.c_str(), time.c_str(), value.c_str(),
                     report.text.c_str(), report.hits == 0 ? "" : Format("egtb=%" PRIu64, report.hits).c_str()));
      break;
    case ReportType::kNewBestMove:
      if (!is_substantial) break;
      Chatter(Format("d%d+ %s/s %s %c(%s) %s <re-searching>", report.depth, nps.c_str(), time.c_str(),
                     report.wtm == kWhite ? '>' : '<', value.c_str(), report.text.c_str()));
      break;
  }
}

// From white's view.
int PostedValue(const SearchReport& report) {
  constexpr int kMateLead = 100000;
  // The sign is turned before the mate test, so a mate in 4 that black gives is posted as -100004.
  const int value = Signed(report.wtm, report.value);
  if (!report_options.xboard_mates || !IsMateScore(value)) return value;
  return value > 0 ? kMateLead + MovesToMate(value) : -kMateLead - MovesToMate(value);
}

void Post(const SearchReport& report) {
  constexpr std::string_view kBookLead = "book moves";
  // The lead is cut by length, not by comparison; the minimum keeps the offset inside a text
  // shorter than the lead.
  const std::size_t skipped = HasText(report.text, "book") ? std::min(kBookLead.size(), report.text.size()) : 0;
  Print("\t%2d  %5d %7d %6" PRIu64 " %s\n", report.depth, PostedValue(report), report.time, report.nodes,
        report.text.c_str() + skipped);
  if (shared.thinking) lines_posted_while_thinking.fetch_add(1, std::memory_order_relaxed);
}

void SendKibitzText(const SearchTree& tree, ReportType type, int value) {
  SendSearchReport({type, shared.root_wtm, shared.iteration_depth, ElapsedAt(shared.last_time_read), value,
                    tree.node_count, tree.statistics.egtb_hits, shared.kibitz_text});
}

void LengthenFromHashTable(PvRecord& pv, VariationText& line) {
  // The moves in `path` start at index 1, so a line of 3 moves gets its next one at path[4], and
  // the bound makes kMaxPly the last index written.
  while (pv.pathl < kMaxPly) {
    const Move move = ProbeHashForPv(line.reached());
    // A table entry may hold no move that fits the position reached. A move already in the line
    // ends it too, or a repetition could run on up to the bound.
    if (!IsLegalMove(line.reached(), move) || std::ranges::count(pv.Moves(), move) > 0) break;
    pv.path[++pv.pathl] = move;
    line.Add(move);
  }
}

std::string DescribeVariation(PvRecord& pv) {
  VariationText line(shared.root_position);
  for (const Move move : pv.Moves()) {
    // A move that does not fit cuts the text there, with neither lengthening nor mark.
    if (!IsLegalMove(line.reached(), move)) return line.text();
    line.Add(move);
  }
  // The caller's record grows with the text, so a caller that needs it unchanged must pass a copy.
  if (pv.path_source == PathSource::kHashTable) {
    LengthenFromHashTable(pv, line);
    line.Mark(" <HT>");
  }
  if (pv.path_source == PathSource::kTablebase) line.Mark(" <EGTB>");
  return line.text();
}

// Breaks the moves into lines that continue under the first move.
std::string WrapVariation(std::string text) {
  constexpr std::size_t kWidth = 34;
  const std::string line_break = std::string(1, '\n').append(36, ' ');
  if (text.starts_with(' ')) text.erase(0, 1);
  for (std::size_t blank = text.find(' ', kWidth); blank != std::string::npos;
       blank = text.find(' ', blank + line_break.size() + kWidth)) {
    // Only blanks are replaced, so no move is split and a line may run past the width. A blank at
    // 36 becomes a break of 37 characters, and the next search starts at 36 + 37 + 34 = 107,
    // behind the indentation.
    text.replace(blank, 1, line_break);
  }
  return text;
}

std::string MoveNumberLead() {
  if (!IsDisplayed(kMoveNumberClass)) return "";
  // At move 12 this gives "12. " for white and "12. ... " for black.
  return Format("%d. %s", shared.move_number, shared.root_wtm == kBlack ? "... " : "");
}

// The mark shows how far the window opens next, in pawns or to a mate, and whether in white's favour.
void PrintFailLine(MessageClass message_class, int elapsed, Side favoured, char reach, const std::string& move) {
  PrintAndLog(message_class, "               %2i   %s     %c%c   %s%s\n", shared.iteration_depth,
              FormatClockTimePadded(elapsed).c_str(), favoured == kWhite ? '+' : '-', reach, MoveNumberLead().c_str(),
              move.c_str());
}

char ReachMark(RootMoveStatus twice, RootMoveStatus thrice) {
  const RootMoveEntry& first = shared.root_moves.front();
  // NoteFailure keeps the lower bits set, so the highest must be tested first. It has run before
  // the printing: after one failure the window opens by 100 and the mark is 1, after two by 200
  // more, hence 3, and after three without limit.
  return first.Is(thrice) ? 'M' : first.Is(twice) ? '3' : '1';
}

}  // namespace

void SendSearchReport(const SearchReport& report) {
  if (shared.puzzling) return;
  // Strips the whisper bit: a kibitz level of 18 is level 2 whispered, which lets through mate
  // announcements and summaries. Level 0 lets nothing through, as the types start at 1.
  const int level = report_options.kibitz_level & (ReportOptions::kWhisper - 1);
  if (level >= static_cast<int>(report.type)) ChatterReport(report, level);
  // The "post" lines do not depend on the level. A mate announcement is left out because its value
  // is not a score.
  if (report_options.post && report.type != ReportType::kMateAnnouncement) Post(report);
}

void PrintVariation(const SearchTree& tree, ReportType type, int value, PvRecord& pv) {
  shared.noise_passed = shared.noise_passed || IsAboveNoise(tree.node_count);
  // Set before the noise test, so that the kibitz text is up to date even when nothing is printed.
  shared.kibitz_text = DescribeVariation(pv);
  if (!shared.noise_passed) return;

  // A copy, so that the count of waiting candidates shows on the console but stays out of the
  // kibitz text.
  std::string text = shared.kibitz_text;
  const auto waiting_candidates = std::ranges::count_if(
      shared.root_moves, [](const RootMoveEntry& entry) { return entry.Is(kStrongCandidate) && !entry.Is(kSearched); });
  if (waiting_candidates > 1 && ThreadCount() > 1) text += Format(" (s=%td)", waiting_candidates);

  const bool ends_iteration = type == ReportType::kIteration;
  // Held to the end of the function, so that the status line of PrintRootStatus cannot come
  // between the variation and its chatter.
  const std::scoped_lock hold(shared.output_lock);
  PrintAndLog(ends_iteration ? kVariationClass : kChangesClass, "               %2i%s %s%s   %s\n",
              shared.iteration_depth, ends_iteration ? "->" : "  ",
              FormatClockTimePadded(ElapsedAt(shared.last_time_read)).c_str(),
              FormatScore(value, shared.root_wtm).c_str(), WrapVariation(text).c_str());
  SendKibitzText(tree, type, value);
}

void ForgetPostedLines() { lines_posted_while_thinking = 0; }

bool HasPostedWhileThinking() { return lines_posted_while_thinking > 0; }

void PostPlayedLine(const SearchTree& tree, int value, const PvRecord& pv) {
  if (!report_options.post) return;
  PvRecord line = pv;  // lengthened for the text only, so that the line kept for the next search stays as it is
  const std::string text = DescribeVariation(line);
  // Goes straight to Post, so nothing is chattered. The depth is the one kept with the line, not
  // that of the iteration now running.
  Post({ReportType::kIteration, shared.root_wtm, pv.path_depth, ElapsedAt(shared.last_time_read), value,
        tree.node_count, tree.statistics.egtb_hits, text});
}

void PrintFailHigh(const SearchTree& tree, int value) {
  VariationText line(shared.root_position);
  const Move move = shared.root_moves.front().move;
  // The notation needs the position before the move, so it is formed before the move is added to
  // the line.
  PrintFailLine(kChangesClass, ElapsedAt(shared.last_time_read), shared.root_wtm,
                ReachMark(kFailedHighTwice, kFailedHighThrice), FormatSan(line.reached(), move) + "!!");
  line.Add(move);
  shared.kibitz_text = line.text() + "!!";
  SendKibitzText(tree, ReportType::kNewBestMove, value);
}

void PrintFailLow() {
  // A fail low favours the other side: with white to move at the root the sign is a minus.
  PrintFailLine(kVariationClass, Elapsed(), Opponent(shared.root_wtm), ReachMark(kFailedLowTwice, kFailedLowThrice),
                FormatSan(shared.root_position, shared.root_moves.front().move));
}

void PrintRootMoveEffort() {
  PrintAndLog(kGeneral, "       move       nodes      hi/low   reduce\n");
  std::uint64_t total = 0;
  for (const RootMoveEntry& entry : shared.root_moves) {
    PrintAndLog(kGeneral, " %10s  %10" PRIu64 "       %d   %d     %d\n",
                FormatSan(shared.root_position, entry.move).c_str(), entry.nodes, entry.Is(kFailedHigh),
                entry.Is(kFailedLow), entry.Is(kLateMove));
    // NoteFailure sets the first move's count back to 0, so the nodes of its failed tries are not
    // in the total.
    total += entry.nodes;
  }
  PrintAndLog(kNodesClass, "      total  %10" PRIu64 "\n", total);
}

void PrintRootStatus(const SearchTree& tree, int elapsed) {
  // The index counts from 0, so index 2 of 35 moves shows as 3/35.
  const std::string progress = Format("%d/%d", tree.root_move_index + 1, RootMoveCount());
  const std::scoped_lock hold(shared.output_lock);
  // The carriage return lets the next line overwrite this one, and the blanks before it cover what
  // is left of a longer one.
  Print("               %2i   %s%7s%c  %s%-8s(%snps)             \r", shared.iteration_depth,
        FormatClockTimePadded(elapsed).c_str(), progress.c_str(), shared.pondering ? '?' : '*',
        MoveNumberLead().c_str(), FormatSan(shared.root_position, tree.move_at_ply[kRootPly]).c_str(),
        FormatCount(shared.nps).c_str());
}

void PrintRootStatusWhenDue(const SearchTree& tree, std::uint64_t nodes, int elapsed) {
  if (elapsed <= shared.next_progress_time || !IsAboveNoise(nodes) || !IsDisplayed(kMovesClass)) return;
  PrintRootStatus(tree, elapsed);
  // Rounds up to the next multiple of the interval: a line at 37 seconds puts the next one after
  // 45, and a long gap is not made up by several lines.
  shared.next_progress_time = (elapsed / kProgressInterval + 1) * kProgressInterval;
}

void PrintSearchStatistics(const SearchTree& tree) {
  const SearchStatistics& counts = tree.statistics;
  const std::string time = FormatClockTime(ElapsedAt(shared.last_time_read));
  // The division truncates toward zero, so a lead of less than a pawn shows as 0 for either side.
  const int pawns_ahead = piece_values[kPawn] == 0 ? 0 : tree.position.material_evaluation / piece_values[kPawn];
  // The added ones avoid a division by zero: 89 first-move cutoffs out of 99 give 90 * 100 / 100 =
  // 90%, and a search without any shows 100%.
  PrintAndLog(kStatsClass, "              time=%s  mat=%d  n=%" PRIu64 "  fh=%" PRIu64 "%%  nps=%s\n", time.c_str(),
              pawns_ahead, tree.node_count, (counts.fail_high_first + 1) * 100 / (counts.fail_highs + 1),
              FormatCount(shared.nps).c_str());
  // No rule extends passed pawns; the field stays for the programs that read these lines.
  PrintAndLog(kExtendedStatsClass, "              ext-> check=%s 1rep=%s mate=%s pp=0 reduce=%s/%s\n",
              FormatCount(counts.check_extensions).c_str(), FormatCount(counts.one_reply_extensions).c_str(),
              FormatCount(counts.mate_extensions).c_str(), FormatCount(counts.late_moves).c_str(),
              FormatCount(counts.reductions).c_str());
  PrintAndLog(kExtendedStatsClass, "              predicted=%d  evals=%s  50move=%d  EGTBprobes=%s  hits=%s\n",
              think_memory.predicted, FormatCount(std::max<std::uint64_t>(counts.evaluations, 1)).c_str(),
              tree.ply_state[0].fifty_moves, FormatCount(counts.egtb_probes).c_str(),
              FormatCount(counts.egtb_hits).c_str());
  PrintAndLog(kExtendedStatsClass, "              SMP->  splits=%d  aborts=%d  data=%d/%d  elap=%s\n",
              shared.split_count, shared.abort_count, shared.max_blocks_used, kSplitBlocks, time.c_str());
}

}  // namespace pellik
