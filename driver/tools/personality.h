// The evaluation terms as text: listed for a person, or saved as commands that set them again.
#pragma once

#include <string>

#include "engine/eval/terms.h"

namespace pellik {

// Padded with blanks to the width of the listings.
std::string TermName(const EvalTerm& term);

// The place in `term.values` of the value that stands at `index` in a text, where a board begins with rank 8.
std::size_t ValueIndex(const EvalTerm& term, std::size_t index);

// A row or a board, in lines.
std::string FormatTermValues(const EvalTerm& term);

std::string FormatTermList();
std::string FormatEvaluationFile();

// Also holds the extensions and the null-move depths.
std::string FormatPersonality();

// A file that cannot be read is passed over.
void LoadPersonality(const std::string& path);

}  // namespace pellik
