// Looking into the evaluation: one position term by term, and many positions for symmetry.
#pragma once

#include <string>

namespace pellik {

void PrintScoreBreakdown();

// Reports each position of an EPD file that does not score the same as its three mirror images.
void TestEvaluationSymmetry(const std::string& file_name);

}  // namespace pellik
