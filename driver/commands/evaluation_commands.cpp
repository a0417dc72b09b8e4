/*
 * Lists, changes and saves the terms of the evaluation, and saves and loads personality files. A
 * change runs from KeepEvaluationTerms to SetTerm, which finds the term by its row, has the values
 * stored through the term's span, and then brings up to date what depends on them. Reports of a
 * change are held back while modes.quiet is set.
 */
#include "driver/commands/evaluation_commands.h"

#include <utility>

#include "driver/console/game_files.h"
#include "driver/console/modes.h"
#include "driver/console/save.h"
#include "driver/tools/personality.h"
#include "engine/search/threads.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// Within these bounds no sum or product of the evaluation overflows.
int TermValue(const std::string& word) { return std::clamp(ParseInt(word), -kMaxEvaluation, kMaxEvaluation); }

// The exchange stores the new value and hands back the old one for the report. What is printed as
// new is read from the term again, so a value that TermValue has cut to its bounds shows as cut.
void SetOneValue(const EvalTerm& term, std::span<const std::string> words) {
  if (words.size() != 1) return Print("this eval term requires exactly 1 value.\n");
  const int old_value = std::exchange(term.values.front(), TermValue(words.front()));
  if (!modes.quiet)
    PrintAndLog(kGeneral, "%s old:%d  new:%d\n", TermName(term).c_str(), old_value, term.values.front());
}

// The number of words must match the term exactly, and it is checked before the first store, so a
// refused command leaves no term half changed.
void SetValues(const EvalTerm& term, std::span<const std::string> words) {
  if (words.size() != term.values.size()) {
    return Print("this eval term (%s [%d]) requires exactly %zu values.\n", TermName(term).c_str(), term.row,
                 term.values.size());
  }
  // The old values must be turned into text before the loop, which overwrites them in place.
  const std::string old_values = FormatTermValues(term);
  // Words are taken in the order typed, and ValueIndex gives the place in the term where each
  // belongs.
  for (std::size_t index = 0; index < words.size(); ++index)
    term.values[ValueIndex(term, index)] = TermValue(words[index]);
  if (modes.quiet) return;
  Print("%2d  %s\nold:\n%snew:\n%s", term.row, TermName(term).c_str(), old_values.c_str(),
        FormatTermValues(term).c_str());
}

// A header row has no values to set, so it is refused with the same message as a row that does not
// exist.
void SetTerm(int row, std::span<const std::string> words) {
  const std::span<const EvalTerm> table = EvalTermTable();
  const auto term = std::ranges::find(table, row, &EvalTerm::row);
  if (term == table.end() || term->shape == EvalTerm::Shape::kHeader) {
    return PrintAndLog(kAlways, "ERROR.  evaluation term %d is not defined\n", row);
  }
  term->shape == EvalTerm::Shape::kOneValue ? SetOneValue(*term, words) : SetValues(*term, words);
  // These two calls must come after the store, or what is worked out from the terms would still
  // rest on the old values. They also run when the setter has turned the words down, with the
  // terms unchanged.
  DeriveEvalTables();
  RecountAllBlocks();
}

void SaveEvaluation(const std::string& name) {
  const std::string path = name + ".tmx";
  File file(path, FileMode::kCreate);
  if (!file) return Print("ERROR.  Unable to open %s for writing\n", name.c_str());
  Print("saving to file \"%s\"\n", path.c_str());
  FinishFile(file, path, FormatEvaluationFile());
}

// The extension is added before the directory, and PersonalityPath keeps a name with a '/' as it
// is. So "calm" is written as "calm.tmx" in the personality directory, while "./calm" stays
// outside it.
void SavePersonality(const std::string& name) {
  const std::string path = PersonalityPath(WithExtension(name, ".tmx"));
  File file(path, FileMode::kCreate);
  if (!file) return Print("ERROR.  Unable to open personality file %s for writing\n", name.c_str());
  Print("saving personality to file \"%s\"\n", path.c_str());
  FinishFile(file, path, FormatPersonality());
}

}  // namespace

std::string PersonalityPath(const std::string& name) {
  return HasText(name, "/") ? name : directories.personality_path + "/" + name;
}

// The line is split again for "save" because a file's name may hold a '/'. What is neither "save"
// with a name nor a lone "list" is read as a row followed by its values.
void KeepEvaluationTerms(const Command& command) {
  const Command with_path = command.SplitAgain(kKeepSlashes);
  if (with_path.ArgumentCount() == 2 && with_path.Word(1) == "save") return SaveEvaluation(with_path.Word(2));
  if (command.ArgumentCount() == 1 && command.Word(1) == "list") return Print("%s", FormatTermList().c_str());
  SetTerm(command.Number(1), command.WordsFrom(2));
}

// A word other than "save" or "load" is passed over in silence.
void KeepPersonality(const Command& command) {
  const Command words = command.SplitAgain(kKeepSlashes);
  if (words.Word(1) == "save") SavePersonality(words.Word(2));
  if (words.Word(1) != "load") return;
  const std::string path = PersonalityPath(words.Word(2));
  PrintAndLog(kGeneral, "Loading personality file %s\n", path.c_str());
  LoadPersonality(path);
}

}  // namespace pellik
