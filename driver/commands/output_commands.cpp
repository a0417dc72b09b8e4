/*
 * Draws the board, pages through the help file and switches what the engine shows. Display hands
 * its argument either to a listing of the message classes or to a switch that changes one class in
 * shared.display_mask, and both work from kDisplayWords. Help opens its file once and passes it
 * from the topic search to the printer, so the place where the first stops reading is where the
 * second starts. Many of the other handlers check for an argument, write one setting into shared
 * state and print the result.
 */
#include "driver/commands/output_commands.h"

#include "book/choice.h"
#include "driver/commands/book_commands.h"
#include "driver/commands/memory_commands.h"
#include "driver/commands/time_commands.h"
#include "driver/console/input.h"
#include "driver/console/modes.h"
#include "driver/game/game.h"
#include "engine/board/fen.h"
#include "engine/moves/notation.h"
#include "engine/state/number_text.h"
#include "engine/state/options.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// One message class as the display command knows it. `subject` completes the sentence printed when
// the class is switched, and `listed` the one printed when the classes in force are listed.
struct DisplayWord {
  const char* word;  // with "no" in front, it clears the class
  MessageClass message_class;
  const char* subject;
  const char* listed;
};

// The order decides what a shortened word means.
constexpr DisplayWord kDisplayWords[] = {
    {"time", kTimeClass, "time for moves played in game.", "time for moves"},
    {"changes", kChangesClass, "PV each time it changes.", "variation when it changes."},
    {"variation", kVariationClass, "PV at end of each iteration.", "variation at end of iteration."},
    {"stats", kStatsClass, "statistics at end of each search.", "basic search stats."},
    {"extstats", kExtendedStatsClass, "extended statistics at end of each search.", "extended search stats."},
    {"movenum", kMoveNumberClass, "move numbers in variations.", "move numbers in variations."},
    {"moves", kMovesClass, "ply-1 moves as they are searched.", "ply-1 moves as they are searched."},
    {"general", kGeneral, "informational messages.", "general messages."},
    {"nodes", kNodesClass, "ply-1 node counts after each iteration.", "ply-1 node counts every iteration."},
    {"ply1", kPly1Class, "ply-1 moves/evaluations.", "ply-1 moves and evaluations."},
};

// Walks the mask one bit at a time from kTimeClass up to kPly1Class, so the listing follows the
// bits and not the rows. The row found is used without a test for a miss, which means that every
// class bit in that range needs a row in kDisplayWords.
void ListDisplayedClasses() {
  for (unsigned bit = kTimeClass; bit <= kPly1Class; bit <<= 1) {
    if (IsDisplayed(bit))
      Print("display %s\n", std::ranges::find(kDisplayWords, bit, &DisplayWord::message_class)->listed);
  }
}

// Tries a row's plain word and then its "no" form before going on to the next row, and stops at
// the first fit: "stats" sets the kStatsClass bit and "nostats" clears it. An argument that fits
// no row changes nothing and prints nothing.
void SwitchDisplayClass(const std::string& argument) {
  for (const DisplayWord& row : kDisplayWords) {
    if (MatchCommandWord(row.word, argument)) {
      shared.display_mask |= row.message_class;
      return PrintAndLog(kGeneral, "display %s\n", row.subject);
    }
    if (MatchCommandWord(std::string("no") + row.word, argument)) {
      shared.display_mask &= kAlways & ~row.message_class;
      return PrintAndLog(kGeneral, "don't%cdisplay %s\n", row.message_class == kStatsClass ? '.' : ' ', row.subject);
    }
  }
}

// Closes a section. It begins with '<' as the headings do, so the topic search has to leave it
// out, or a topic such as "end" would fit it.
constexpr std::string_view kEndOfHelpSection = "<end>";

// A line too long to be a command is no section's heading either.
bool SeekHelpTopic(File& file, const std::string& topic) {
  // The read consumes the heading itself, so on success the file stands at the first line of the
  // section's text.
  while (const std::optional<std::string> line = ReadFileLine(file)) {
    if (line->starts_with('<') && *line != kEndOfHelpSection && HasText(*line, topic) &&
        line->size() <= kLongestCommand) {
      return true;
    }
  }
  return false;
}

// Only a person at the keyboard is asked to read on: from a script or a front end the line read would be the next
// command, or the opponent's move.
void ShowHelpSection(File& file) {
  constexpr int kLinesToAPage = 23;
  const bool pages = IsInputTyped() && !modes.xboard;
  for (int count = 1;; ++count) {
    const std::optional<std::string> line = ReadFileLine(file);
    // The end of the file ends a section as well, so a last section without the closing mark still
    // stops here.
    if (!line || *line == kEndOfHelpSection) return;
    if (!RefuseIfTooLong(*line)) Print("%s\n", line->c_str());
    if (!pages || count % kLinesToAPage != 0) continue;
    Print("<return> for more...");
    // This only waits for the return key: a line typed here is dropped and not run as a command.
    ReadLine();
  }
}

}  // namespace

// With no argument it draws the current board, with "*" it lists the classes that are on, and any
// other word goes to the class switch. Words after the first are not looked at.
void Display(const Command& command) {
  if (command.ArgumentCount() == 0) return Print("%s", DrawBoardAscii(GamePosition().position).c_str());
  if (command.Word(1) == "*") return ListDisplayedClasses();
  SwitchDisplayClass(command.Word(1));
}

void Help(const Command& command) {
  File file("pellik.hlp", FileMode::kRead);
  if (!file) return Print("ERROR.  Unable to open \"pellik.hlp\" -- help unavailable\n");
  // Without a topic nothing is skipped, and the text from the top of the file to its first closing
  // mark is shown.
  if (command.ArgumentCount() > 0 && !SeekHelpTopic(file, command.Word(1))) {
    return Print("Sorry, no help available for \"%s\"\n", command.Word(1).c_str());
  }
  ShowHelpSection(file);
}

void ShowInfo() {
  PrintAndLog(kGeneral, "Pellik version %s\n", kVersion);
  PrintMemoryUse();
  PrintTimeControl(true);
  PrintBookWeights();
}

void SetNoise(const Command& command) {
  // Returning here when the argument is missing keeps the old level.
  if (command.Lacks(1, "usage:  noise <n>\n")) return;
  shared.noise = command.Number(1);
  PrintAndLog(kGeneral, "noise level set to %d.\n", shared.noise);
}

void SetAlarm(const Command& command) { command.SetSwitch(modes.alarm, "usage:  alarm on|off\n"); }

void SetBatch(const Command& command) { command.SetSwitch(modes.batch, "usage:  batch on|off\n"); }

void SetAnsi(const Command& command) {
  // When Switch() yields no value, value_or puts the present mode back, so such a word changes
  // nothing.
  if (!command.Lacks(1, "usage:  ansi on|off\n")) modes.ansi = command.Switch().value_or(modes.ansi);
}

void SetSpeech(const Command& command) {
  if (command.Lacks(1, "usage:  speech on|off\n")) return;
  // A word that yields no value keeps the present mode, and the line below then reports that
  // unchanged state.
  modes.speech = command.Switch().value_or(modes.speech);
  PrintAndLog(kAlways, "Audio output %s\n", modes.speech ? "enabled" : "disabled");
}

void SetMoveFormat(const Command& command) {
  // Used twice, and the second time it is itself the format string given to Print, so it must not
  // hold a percent sign.
  constexpr const char* kUsage = "usage:  output long|short\n";
  if (command.Lacks(1, kUsage)) return;
  if (const std::string word = command.Word(1); word == "long" || word == "short") {
    output_long = word == "long";
  } else {
    Print(kUsage);
  }
  // Reached after a wrong word too, where it names the format that is still in force.
  PrintAndLog(kGeneral, "output moves in %s algebraic format\n", output_long ? "long" : "short");
}

void ToggleBookListing(const Command& command) {
  // A word that does not match "book" ends the command without a message.
  if (command.Lacks(1, "usage:  show book\n") || !MatchCommandWord("book", command.Word(1))) return;
  // There is no on or off form, so giving the command twice brings back the first state.
  book_options.show_book = !book_options.show_book;
  PrintAndLog(kGeneral, "%sshow book statistics\n", book_options.show_book ? "" : "don't ");
}

void SetTrace(const Command& command) {
  Print("Sorry, but I can't display traces unless compiled with -DTRACE\n");
  if (command.Lacks(1, "usage:  trace <depth>\n")) return;
  search_options.trace = command.Number(1);
  Print("trace=%d\n", search_options.trace);
}

}  // namespace pellik
