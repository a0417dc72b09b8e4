/*
 * Sets the thread limits and the numbers that shape the search. Extensions, null-move depths and
 * reductions are stored in units where kOnePly stands for one ply; LimitDepth forces them into
 * range, and InPlies or a division turns them back into plies for printing. The handlers write
 * straight into shared and search_options, and SetMode also changes the book weights.
 * SetThreadCount is the one handler here that asks whether a search is running, since it also ends
 * helper threads.
 */
#include "driver/commands/search_commands.h"

#include "book/choice.h"
#include "driver/console/modes.h"
#include "engine/search/threads.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// The cap for the null-move depths and the reduction value, in stored units: kMaxIteration whole
// plies.
constexpr int kDeepestDepth = kMaxIteration * kOnePly;

// Clamps while the number is still a double and converts only then, because converting a double
// outside the range of int is undefined. The fraction is cut off: 2.7 gives 2, -1 gives 0, and a
// number above `most` gives `most`.
int LimitDepth(double quarter_plies, int most) { return static_cast<int>(std::clamp<double>(quarter_plies, 0, most)); }

std::string FormatReductions() {
  return Format("current values are:\nreduce mindepth %3.1f\nreduce value    %3.1f\n",
                InPlies(search_options.reduce_min_depth), InPlies(search_options.reduce_value));
}

void SetBookWeights(float learn, float frequency, float evaluation) {
  book_options.book_weight_learn = learn;
  book_options.book_weight_freq = frequency;
  book_options.book_weight_eval = evaluation;
}

// Each word decides the tournament flag anew, so any word but "tournament" turns it off.
// "tournament" leaves the book weights as they were, while the other words set all three.
void SwitchMode(const std::string& word) {
  search_options.tournament_mode = word == "tournament";
  if (word == "tournament") {
    Print("use 'settc' command if a game is restarted after pellik\nhas been terminated for any reason.\n");
  } else if (word == "match") {
    // Compared with the normal weights, learning counts the same, while frequency drops from 1.0
    // to 0.2 and evaluation from 0.5 to 0.1.
    SetBookWeights(1.0F, 0.2F, 0.1F);
  } else {
    if (word != "normal") Print("usage:  mode normal|tournament\n");
    // An unknown word gets the usage text and then the same weights as "normal".
    SetBookWeights(1.0F, 1.0F, 0.5F);
  }
}

}  // namespace

CommandResult SetThreadCount(const Command& command) {
  if (command.LacksCounts(1, "usage:  smpmt=<threads>\n")) return CommandResult::kDone;
  // The argument is checked first, so a malformed command does not stop a search. Leaving here,
  // before anything is stored, keeps the thread limit unchanged while the search runs.
  if (IsSearching()) return CommandResult::kStopSearch;
  if (command.Number(1) > kMaxThreads) {
    PrintAndLog(kAlways, "ERROR - Pellik was compiled with CPUS=%d.  mt can not exceed this value.\n", kMaxThreads);
  }
  // A count above kMaxThreads is reported and then capped, not refused.
  shared.max_threads = std::min(command.Number(1), kMaxThreads);
  // Comes after the new limit is stored, so ThreadCount() is asked once the change is in place.
  EndHelperThreads(ThreadCount());
  if (shared.max_threads == 0) {
    PrintAndLog(kGeneral, "parallel threads disabled.\n");
  } else {
    PrintAndLog(kGeneral, "max threads set to %d\n", shared.max_threads);
  }
  return CommandResult::kDone;
}

void SetSplitDepth(const Command& command) {
  if (command.LacksCounts(1, "usage:  smpmin <plies>\n")) return;
  shared.smpmin = command.Number(1);
  PrintAndLog(kGeneral, "minimum thread depth set to %d%%\n", shared.smpmin);
}

void SetSplitGroup(const Command& command) {
  if (command.LacksCounts(1, "usage:  smpgroup <threads>\n")) return;
  shared.smpgroup = command.Number(1);
  PrintAndLog(kGeneral, "maximum thread group size set to %d\n", shared.smpgroup);
}

void SetRootSplitting(const Command& command) {
  if (command.Lacks(1, "usage:  smproot 0|1\n")) return;
  // Any number other than 0 switches it on. On means that splitting at ply 1 is allowed, which the
  // message writes as ">= 1" against "> 1".
  shared.smproot = command.Number(1) != 0;
  PrintAndLog(kGeneral, "SMP search split at ply %s 1\n", shared.smproot ? ">=" : ">");
}

void SetNiceThreads(const Command& command) {
  if (command.Lacks(1, "usage:  smpnice 0|1\n")) return;
  shared.smpnice = command.Number(1) != 0;
  PrintAndLog(kGeneral, "SMP %s extra processes when idle\n", shared.smpnice ? "terminate" : "keep");
}

void SetExtensions(const Command& command) {
  SearchOptions& options = search_options;
  // Pairs each word with the address of its option, so the loop writes straight into
  // search_options.
  const std::pair<const char*, int*> extensions[] = {
      {"check", &options.check_extension}, {"onerep", &options.onerep_extension}, {"mate", &options.mate_extension}};
  for (const auto& [word, extension] : extensions) {
    // The user gives a fraction of a ply, and the result is held between nothing and one full ply:
    // "2" is stored as kOnePly and shown as 1.00, and "-1" is stored as 0. A word that names no
    // extension changes nothing.
    if (MatchCommandWord(word, command.Word(1)))
      *extension = LimitDepth(ParseFraction(command.Word(2)) * kOnePly, kOnePly);
  }
  // Quiet mode drops only the report; the new value is already stored.
  if (modes.quiet) return;
  PrintAndLog(kTimeClass, "one-reply extension..................%4.2f\n", InPlies(options.onerep_extension));
  PrintAndLog(kTimeClass, "in-check extension...................%4.2f\n", InPlies(options.check_extension));
  PrintAndLog(kTimeClass, "mate thrt extension..................%4.2f\n", InPlies(options.mate_extension));
}

// The user counts the plies that a null move saves beyond its own.
void SetNullMoveDepths(const Command& command) {
  SearchOptions& options = search_options;
  if (command.ArgumentCount() < 2) {
    PrintAndLog(kGeneral, "usage: selective min max\n");
  } else {
    // One ply is added for the null move itself, so "selective 2 3" stores 3 and 4 plies, and the
    // report takes the ply off again to show 2/3. Adding 1.0 makes the sum a double, so a very
    // large number reaches the clamp without overflowing an int.
    options.null_depth_min = LimitDepth((command.Number(1) + 1.0) * kOnePly, kDeepestDepth);
    options.null_depth_max = LimitDepth((command.Number(2) + 1.0) * kOnePly, kDeepestDepth);
  }
  if (modes.quiet) return;
  // Also reached after the usage text, so a command with too few arguments shows the settings in
  // force.
  if (!options.IsNullMoveOn()) return PrintAndLog(kGeneral, "null move disabled.\n");
  PrintAndLog(kGeneral, "null depth set to %d/%d (min/max)\n", options.null_depth_min / kOnePly - 1,
              options.null_depth_max / kOnePly - 1);
}

void SetReductions(const Command& command) {
  if (command.ArgumentCount() < 2) return Print("usage:  reduce option value\n%s", FormatReductions().c_str());
  if (MatchCommandWord("mindepth", command.Word(1))) {
    // The limit is applied before the multiplication, so the depth is stored in whole plies: 2.7
    // becomes 2 * kOnePly.
    search_options.reduce_min_depth = kOnePly * LimitDepth(ParseFraction(command.Word(2)), kMaxIteration);
  } else if (MatchCommandWord("value", command.Word(1))) {
    // This number is taken in stored units and is not multiplied by kOnePly, though the report
    // shows it in plies.
    search_options.reduce_value = LimitDepth(command.Number(2), kDeepestDepth);
  }
  PrintAndLog(kGeneral, "%s", FormatReductions().c_str());
}

void SetSwindle(const Command& command) { command.SetSwitch(search_options.swindle, "usage:  swindle on|off\n"); }

// Without an argument it only tells the mode. The line printed knows just the tournament flag, so
// after "match" it reads "normal mode."
void SetMode(const Command& command) {
  if (command.ArgumentCount() > 0) SwitchMode(command.Word(1));
  Print("%s mode.\n", search_options.tournament_mode ? "tournament" : "normal");
}

}  // namespace pellik
