/*
 * Turns the table of evaluation terms into text and runs saved text as commands again. One form is
 * a listing to read; the other is a series of "evaluation" commands, one to a term, which the
 * evaluation file and the personality file share. Listing and commands both order their values
 * through ValueIndex, so a board reads from rank 8 down in either. Loading has no parser of its
 * own: each line goes to the command interpreter, less any note after "->".
 */
#include "driver/tools/personality.h"

#include <utility>

#include "driver/console/command.h"
#include "driver/console/modes.h"
#include "engine/state/number_text.h"
#include "engine/state/options.h"

namespace pellik {
namespace {

using Shape = EvalTerm::Shape;

// Rows whose length is a multiple of 10 are tested first, so 40 values make four lines of 10,
// although 40 % 16 is 8. 24 values make three lines of 8, and 32 make two of 16.
std::size_t ValuesToALine(const EvalTerm& term) {
  const std::size_t size = term.values.size();
  if (term.shape == Shape::kBoard) return 8;
  if (size % 10 == 0) return 10;
  return size % 16 == 8 ? 8 : 16;
}

// Callers leave out headers, which are titles and have no command.
std::string FormatTermCommand(const EvalTerm& term) {
  if (term.shape == Shape::kOneValue) return Format("evaluation %3d %7d", term.row, term.values.front());
  std::string text = Format("evaluation %3d ", term.row);
  for (std::size_t index = 0; index < term.values.size(); ++index) {
    text += Format("%d ", term.values[ValueIndex(term, index)]);
  }
  return text;
}

}  // namespace

std::string TermName(const EvalTerm& term) { return Format("%-32s", term.name); }

// With a1 at place 0, the first value of a board's text is a8's, from place 56. The mapping also
// shapes the saved commands, so whatever reads them back must agree with it.
std::size_t ValueIndex(const EvalTerm& term, std::size_t index) {
  return term.shape == Shape::kBoard ? MirrorRank(static_cast<Square>(index)) : index;
}

std::string FormatTermValues(const EvalTerm& term) {
  const bool is_board = term.shape == Shape::kBoard;
  const std::size_t to_a_line = ValuesToALine(term);
  std::string text;
  for (std::size_t first = 0; first < term.values.size(); first += to_a_line) {
    text += "    ";
    // The bound lets the last line run short: 12 values are given lines of 16 and fill a single
    // one in part.
    for (std::size_t index = first; index < std::min(first + to_a_line, term.values.size()); ++index) {
      text += Format("%3d ", term.values[ValueIndex(term, index)]);
    }
    // The label is the rank of the line's first value: the second line starts at index 8, which is
    // a7, and so ends in 7.
    text += is_board ? Format(" | %c\n", RankDigit(static_cast<Square>(ValueIndex(term, first)))) : "\n";
  }
  if (is_board) text += "    ---------------------------------\n      a   b   c   d   e   f   g   h\n";
  return text;
}

std::string FormatTermList() {
  std::string text;
  for (const EvalTerm& term : EvalTermTable()) {
    const std::string name = TermName(term);
    if (term.shape == Shape::kHeader) {
      text += Format("------------%s\n", name.c_str());
    } else if (term.shape == Shape::kOneValue) {
      text += Format("%3d  %s %7d\n", term.row, name.c_str(), term.values.front());
    } else {
      text += Format("%3d  %s\n%s", term.row, name.c_str(), FormatTermValues(term).c_str());
    }
  }
  return text + "\n";
}

std::string FormatEvaluationFile() {
  std::string text;
  for (const EvalTerm& term : EvalTermTable()) {
    if (term.shape != Shape::kHeader) text += FormatTermCommand(term) + "\n";
  }
  return text + "exit";
}

std::string FormatPersonality() {
  const SearchOptions& options = search_options;
  std::string text = Format("# Pellik v%s personality file\n", kVersion);
  text += Format("extension/onerep      %4.2f\n", InPlies(options.onerep_extension));
  text += Format("extension/check       %4.2f\n", InPlies(options.check_extension));
  text += Format("extension/mate        %4.2f\n", InPlies(options.mate_extension));
  // Depths are kept in fractions of a ply and one ply higher than they are written: a stored four
  // plies comes out as 3.
  text += Format("selective             %d %d\n", options.null_depth_min / kOnePly - 1,
                 options.null_depth_max / kOnePly - 1);
  for (const EvalTerm& term : EvalTermTable()) {
    if (term.shape != Shape::kHeader)
      text += Format("%s  -> %s\n", FormatTermCommand(term).c_str(), TermName(term).c_str());
  }
  return text;
}

void LoadPersonality(const std::string& path) {
  File file(path, FileMode::kRead);
  if (!file) return;
  // The earlier setting is kept and put back at the end, so a user who was already quiet stays so.
  const bool was_quiet = std::exchange(modes.quiet, true);
  ExecuteCommandFile(file, [](const std::string& line) {
    // A line without "->" passes whole, since find then gives npos and substr takes everything.
    ExecuteCommand(line.substr(0, line.find("->")));
    return true;
  });
  modes.quiet = was_quiet;
}

}  // namespace pellik
