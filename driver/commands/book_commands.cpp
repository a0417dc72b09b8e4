/*
 * Turns the words of a book command into changes of book_options, learn_options and the open book
 * files, or into the building of a new book. RunBookCommand splits the line afresh and looks up
 * its second word in kBookForms; the handler found there checks its own arguments and prints a
 * usage line when they will not do. The weights and the learning switches have entry points of
 * their own, outside that table.
 */
#include "driver/commands/book_commands.h"

#include "book/book_files.h"
#include "book/builder.h"
#include "book/choice.h"
#include "book/learning.h"
#include "driver/console/game_files.h"
#include "driver/game/game.h"
#include "driver/game/setup.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// The book's name is word 0 and "create" is word 1, so a line that goes as far as maxply has three
// arguments. Minplay and the win percentage are passed on even when they were not given. A
// finished book puts the game back to the normal start, with the count of moves out of book at 0;
// a fatal outcome ends the program, and any other leaves the game as it stands.
void CreateBook(const Command& command) {
  if (command.ArgumentCount() < 3) {
    return PrintAndLog(kAlways, "usage:  <binfile> create <pgn-filename> maxply [minplay] [win/lose %%]\n");
  }
  const BuildOutcome outcome = BuildBook({.book_name = command.Word(0),
                                          .pgn_name = command.Word(2),
                                          .maxply = command.Number(3),
                                          .minplay = command.Number(4),
                                          .win_percentage = ParseFraction(command.Word(5))});
  if (outcome == BuildOutcome::kFatal) Terminate(EXIT_FAILURE);
  if (outcome != BuildOutcome::kBuilt) return;
  StartGameFrom(kNormalStart);
  shared.moves_out_of_book = 0;
}

void SwitchBooksOff(const Command& /*command*/) {
  CloseBooks();
  PrintAndLog(kAlways, "book file disabled.\n");
}

void SwitchBooksOn(const Command& /*command*/) {
  // With a book already open, nothing is reopened and no message appears.
  if (books.book_file) return;
  ReopenBooks();
  PrintAndLog(kAlways, "book file enabled.\n");
}

void SetMarks(const Command& command) {
  const bool accepts = command.Word(2) == "accept";
  if (command.ArgumentCount() < 3 || (!accepts && command.Word(2) != "reject")) {
    return PrintAndLog(kAlways, "usage:  book mask accept|reject value\n");
  }
  // The value replaces the chosen mask rather than adding to it, and its marks are then cleared
  // from the other mask, so that no mark is both accepted and rejected. With accept at 3, "reject"
  // with marks of 1 makes reject 1 and leaves accept at 2.
  const int marks = ParseAnnotationFlags(command.Word(3));
  (accepts ? book_options.accept_mask : book_options.reject_mask) = marks;
  (accepts ? book_options.reject_mask : book_options.accept_mask) &= ~marks;
}

// False, after the usage line, when the number is missing.
bool SetNumber(const Command& command, int& option) {
  // The option's own word counts as the first argument: "book width 3" has two, and the number is
  // word 2.
  const bool has_number = command.ArgumentCount() > 1;
  if (has_number) option = command.Number(2);
  if (!has_number) PrintAndLog(kAlways, "usage:  book %s <n>\n", command.Word(1).c_str());
  return has_number;
}

void SetRandom(const Command& command) {
  if (!SetNumber(command, book_options.book_random)) return;
  switch (book_options.book_random) {
    case 0: return PrintAndLog(kAlways, "play best book line after search.\n");
    case 1: return PrintAndLog(kAlways, "choose from book moves randomly (using weights.)\n");
    default: return PrintAndLog(kAlways, "valid options are 0-1.\n");
  }
}

void SetTrigger(const Command& command) {
  if (!SetNumber(command, book_options.book_trigger)) return;
  PrintAndLog(kAlways, "search book moves if the most popular was not played\nat least %d times.\n",
              book_options.book_trigger);
}

void SetWidth(const Command& command) {
  if (!SetNumber(command, book_options.book_width)) return;
  PrintAndLog(kAlways, "choose from %d best moves.\n", book_options.book_width);
}

// A new form needs an entry here and a handler that takes the newly split words, in which word 1
// is the form itself.
constexpr std::pair<std::string_view, void (*)(const Command&)> kBookForms[] = {
    {"create", CreateBook}, {"off", SwitchBooksOff}, {"on", SwitchBooksOn}, {"mask", SetMarks},
    {"random", SetRandom},  {"trigger", SetTrigger}, {"width", SetWidth},
};

}  // namespace

void RunBookCommand(const Command& command) {
  // "=" is a mark here, and "/" part of a file's name.
  const Command words = command.SplitAgain(kBlanks);
  for (const auto& [word, handler] : kBookForms) {
    if (words.Word(1) == word) return handler(words);
  }
  PrintAndLog(kAlways, "usage:  book [option] [filename] [maxply] [minplay]\n");
}

// Without arguments the weights are shown. Otherwise word 1 picks the weight to replace, and a
// name that is none of the three changes nothing and prints nothing.
void SetBookWeight(const Command& command) {
  if (command.ArgumentCount() == 0) return PrintBookWeights();
  const auto weight = static_cast<float>(ParseFraction(command.Word(2)));
  if (command.Word(1) == "freq") book_options.book_weight_freq = weight;
  if (command.Word(1) == "eval") book_options.book_weight_eval = weight;
  if (command.Word(1) == "learn") book_options.book_weight_learn = weight;
}

void PrintBookWeights() {
  PrintAndLog(kGeneral, "frequency (freq)..............%4.2f\n", book_options.book_weight_freq);
  PrintAndLog(kGeneral, "static evaluation (eval)......%4.2f\n", book_options.book_weight_eval);
  PrintAndLog(kGeneral, "learning (learn)..............%4.2f\n", book_options.book_weight_learn);
}

void SetLearning(const Command& command) {
  if (command.ArgumentCount() != 1) return;
  // "clear" has to be looked for before the argument is read as a number, and it leaves the
  // learning switches untouched.
  if (MatchCommandWord("clear", command.Word(1))) return ClearLearnValues();
  // The number is a set of LearningKind bits, so one value settles both kinds at once: a kind
  // whose bit is absent is switched off.
  learn_options.learning = command.Number(1);
  const auto state = [](LearningKind kind) { return (learn_options.learning & kind) != 0 ? "enabled" : "disabled"; };
  PrintAndLog(kGeneral, "book learning %s\nresult learning %s\n", state(kBookLearning), state(kResultLearning));
}

}  // namespace pellik
