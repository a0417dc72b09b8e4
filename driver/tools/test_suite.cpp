#include "driver/tools/test_suite.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>

#include "book/book_files.h"
#include "driver/console/command.h"
#include "driver/console/input.h"
#include "driver/game/game.h"
#include "driver/game/setup.h"
#include "driver/play/thinking.h"
#include "engine/board/fen.h"
#include "engine/board/square.h"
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

// A position of a suite: FEN's fields, as many of them as the line has, and then the operations, each an opcode with
// its operands.
struct EpdLine {
  Words position;
  std::vector<Words> operations;
};

constexpr std::size_t kFenFields = 6;
constexpr std::string_view kEpdBlanks = " \t";
constexpr std::string_view kEpdDelimiters = " \t;";

bool BeginsWithLetter(std::string_view word) {
  return !word.empty() && std::isalpha(static_cast<unsigned char>(word[0]));
}

// Whether the word is FEN's field of that number, rather than the opcode that begins the operations. The placement
// and the side to move always come first. After them an opcode is a word that begins with a letter where the field
// cannot: castling rights are letters of "KQkq", the en-passant square is a square, and the counters are numbers. Any
// other word, "-" among them, is a field, for the position reader to judge.
bool IsFenField(std::size_t field, std::string_view word) {
  constexpr std::size_t kCastling = 2;
  constexpr std::size_t kEnPassant = 3;
  if (field < kCastling) return true;
  if (field >= kFenFields) return false;
  if (!BeginsWithLetter(word)) return true;
  if (field == kCastling) return word.find_first_not_of("KQkq") == std::string_view::npos;
  return field == kEnPassant && word.size() == 2 && ParseSquare(word).has_value();
}

// The next word from `at` on, after which `at` is left: a quoted word is all that lies between its quotes.
std::string TakeEpdWord(std::string_view line, std::size_t& at) {
  const bool is_quoted = line[at] == '"';
  const std::size_t start = at + (is_quoted ? 1 : 0);
  const std::size_t end = is_quoted ? line.find('"', start) : line.find_first_of(kEpdDelimiters, start);
  at = end == std::string_view::npos || !is_quoted ? end : end + 1;
  return std::string(line.substr(start, end - start));
}

// An operation runs to its ";", or to the end of the line. A ";" in a quoted operand is part of it.
EpdLine SplitEpdLine(std::string_view line) {
  EpdLine epd;
  bool is_operation_open = false;
  for (std::size_t at = line.find_first_not_of(kEpdBlanks); at != std::string_view::npos;
       at = line.find_first_not_of(kEpdBlanks, at)) {
    if (line[at] == ';') {
      is_operation_open = false;
      ++at;
      continue;
    }
    std::string word = TakeEpdWord(line, at);
    if (epd.operations.empty() && IsFenField(epd.position.size(), word)) {
      epd.position.push_back(std::move(word));
    } else if (is_operation_open) {
      epd.operations.back().push_back(std::move(word));
    } else {
      epd.operations.push_back({std::move(word)});
      is_operation_open = true;
    }
  }
  return epd;
}

// The operands of every operation of that opcode.
Words OperandsOf(const EpdLine& epd, std::string_view opcode) {
  Words operands;
  for (const Words& operation : epd.operations) {
    if (operation.front() == opcode) operands.insert(operands.end(), operation.begin() + 1, operation.end());
  }
  return operands;
}

// Some suites set a move's check apart from it ("Qd1 +"); the move says as much without it.
bool IsCheckMark(const std::string& word) { return word.find_first_not_of("+#") == std::string::npos; }

// The moves that every operation of that opcode names.
Words MovesOf(const EpdLine& epd, std::string_view opcode) {
  Words moves = OperandsOf(epd, opcode);
  std::erase_if(moves, IsCheckMark);
  return moves;
}

// Suites come from anywhere, so a line is never executed: it can only set up a position. The moves to play decide;
// only where there are none do the moves to avoid, since a sound position never names one move as both. A line that
// names neither has nothing to score.
void RunEpdLine(const std::string& line, Tally& tally) {
  const EpdLine epd = SplitEpdLine(line);
  // A blank line holds no position.
  if (epd.position.empty() && epd.operations.empty()) return;
  Words moves = MovesOf(epd, "bm");
  const bool avoid = moves.empty();
  if (avoid) moves = MovesOf(epd, "am");
  if (moves.empty()) {
    return PrintAndLog(kAlways, "Error am/bm field missing, input string follows\n%s\n", line.c_str());
  }
  if (const Words name = OperandsOf(epd, "id"); !name.empty()) PrintTitleBox(name.front() + " ");
  if (!LoadFen(epd.position)) return;

  BeginSolutions(avoid);
  for (const std::string& move : moves) AddSolution(move);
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
  std::optional<std::string> line = ReadFileLine(file);
  // The word may also stand in the name of an EPD position, whose file must not become one of commands by that.
  if (line && HasText(*line, "title") && !ParseFen(*line).position) {
    file.Seek(0);  // the first line is one of its commands
    ExecuteCommandFile(file, [&](const std::string& command) { return RunOwnFormatLine(command, tally); });
  } else {
    // Its lines are no commands, so they are read whole, however much an operation holds.
    for (; line; line = ReadFileLine(file)) RunEpdLine(*line, tally);
  }
  if (tally.positions > 0) PrintSummary(tally);
}

}  // namespace pellik
