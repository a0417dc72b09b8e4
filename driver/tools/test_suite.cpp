#include "driver/tools/test_suite.h"

#include <cinttypes>

#include "book/book_files.h"
#include "driver/console/command.h"
#include "driver/game/game.h"
#include "driver/game/setup.h"
#include "driver/play/thinking.h"
#include "engine/board/fen.h"
#include "engine/moves/notation.h"
#include "engine/search/clock.h"
#include "engine/state/number_text.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

struct Tally {
  int positions = 0;
  int right = 0;
  std::uint64_t nodes = 0;
  std::int64_t time = 0;
  std::int64_t depths = 0;
};

// `title` ends in a blank.
void PrintTitleBox(const std::string& title) {
  constexpr int kWidth = 70;
  const std::string rule(kWidth, '=');
  PrintAndLog(kAlways, "%s\n! %s", rule.c_str(), title.c_str());
  Print("%*s", std::max(kWidth - 3 - static_cast<int>(title.size()), 0), "");
  PrintAndLog(kAlways, "!\n%s\n", rule.c_str());
}

std::string JoinTitle(std::span<const std::string> words) {
  constexpr std::size_t kFullTitle = 65;
  std::string title;
  for (const std::string& word : words) {
    if (title.size() <= kFullTitle) title += word + " ";
  }
  return title;
}

void BeginSolutions(bool avoid) {
  test_solutions.solutions.clear();
  test_solutions.solution_avoid = avoid;
  PrintAndLog(kAlways, "solution ");
}

void AddSolution(const std::string& word) {
  const FullPosition full = GamePosition();
  const Move move = ParseMoveText(full, word);
  if (!move) return Print("%s", DrawBoardAscii(full.position).c_str());
  test_solutions.solutions.push_back(move);
  PrintAndLog(kAlways, "%zu. %s%s", test_solutions.solutions.size(), FormatSan(full, move).c_str(),
              test_solutions.solution_avoid ? "? " : "  ");
}

void SearchAndScore(Tally& tally) {
  PrintAndLog(kAlways, "\n");
  const bool is_right = test_solutions.Accepts(ThinkAfresh().pv.FirstMove());
  ++tally.positions;
  if (is_right) ++tally.right;
  tally.nodes += RootTree().node_count;
  tally.time += ElapsedAt(shared.last_time_read);
  tally.depths += shared.iteration_depth;
  PrintAndLog(kAlways, "----------------------> solution %s (%d/%d).\n", is_right ? "correct" : "incorrect",
              tally.right, tally.positions);
}

// False at the line that ends the file.
bool RunOwnFormatLine(const std::string& line, Tally& tally) {
  const Command command(line, " ;");
  const std::string word = command.Word(0);
  if (word == "end") return false;
  if (word == "title") {
    PrintTitleBox(JoinTitle(command.WordsFrom(1)));
  } else if (word == "solution") {
    BeginSolutions(false);
    for (const std::string& move : command.WordsFrom(1)) {
      if (move.ends_with('?') || move.ends_with('!')) test_solutions.solution_avoid = move.ends_with('?');
      AddSolution(move);
    }
    SearchAndScore(tally);
  } else {
    ExecuteCommand(line);
  }
  return true;
}

// The text between the next two double quotes.
std::optional<std::string> QuotedAfter(const std::string& line, std::size_t start) {
  const std::size_t open = line.find('"', start);
  const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
  if (close == std::string::npos) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

// Suites come from anywhere, so a line is never executed: it can only set up a position.
void RunEpdLine(const std::string& line, Tally& tally) {
  const std::size_t field = HasText(line, " bm ") ? line.find(" bm ") : line.find(" am ");
  if (field == std::string::npos) {
    return PrintAndLog(kAlways, "Error am/bm field missing, input string follows\n%s\n", line.c_str());
  }
  const std::size_t id = line.find("id");
  if (const std::optional<std::string> name = QuotedAfter(line, id)) PrintTitleBox(*name + " ");
  if (!LoadFen(SplitTokens(line.substr(0, field), kKeepSlashes))) return;

  const Command moves(line.substr(field, line.find("id", field) - field), " ;");
  BeginSolutions(moves.Word(0) == "am");
  for (const std::string& move : moves.WordsFrom(1)) AddSolution(move);
  SearchAndScore(tally);
}

void PrintSummary(const Tally& tally) {
  const int wrong = tally.positions - tally.right;
  PrintAndLog(kAlways, "\n\n\ntest results summary:\n\n");
  PrintAndLog(kAlways, "total positions searched..........%12d\n", tally.positions);
  PrintAndLog(kAlways, "number right......................%12d\n", tally.right);
  PrintAndLog(kAlways, "number wrong......................%12d\n", wrong);
  PrintAndLog(kAlways, "percentage right..................%12d\n", tally.right * 100 / tally.positions);
  PrintAndLog(kAlways, "percentage wrong..................%12d\n", wrong * 100 / tally.positions);
  PrintAndLog(kAlways, "total nodes searched..............%12" PRIu64 "\n", tally.nodes);
  PrintAndLog(kAlways, "average search depth..............%12.1f\n",
              static_cast<double>(tally.depths) / tally.positions);
  PrintAndLog(kAlways, "nodes per second..................%12" PRIu64 "\n",
              tally.nodes * kSecond / std::max<std::uint64_t>(tally.time, 1));
  PrintAndLog(kAlways, "total time........................%12s\n",
              FormatClockTimePadded(AsDuration(tally.time)).c_str());
}

}  // namespace

void RunTestSuite(const std::string& file_name) {
  File file(file_name, FileMode::kRead);
  if (!file) return Print("file %s does not exist.\n", file_name.c_str());
  PrintAndLog(kAlways, "\n");
  CloseBooks();

  Tally tally;
  std::optional<bool> is_own_format;
  ExecuteCommandFile(file, [&](const std::string& line) {
    // The word may also stand in the name of an EPD position, whose file must not become one of commands by that.
    if (!is_own_format) is_own_format = HasText(line, "title") && !ParseFen(line).position;
    if (*is_own_format) return RunOwnFormatLine(line, tally);
    RunEpdLine(line, tally);
    return true;
  });
  if (tally.positions > 0) PrintSummary(tally);
}

}  // namespace pellik
