// For tests that are a script of lines and what the program must say to it.
#pragma once

#include <gmock/gmock.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/engine_process.h"

namespace pellik {

using testing::HasSubstr;
using testing::Not;

struct Dialogue {
  std::string lines;
  std::vector<std::string> said;  // in this order
  std::vector<std::string> never_said{};
};

// Each runs in an engine of its own, which searches only a little and does not ponder.
inline void ExpectDialogues(const ScratchDirectory& home, std::initializer_list<Dialogue> dialogues) {
  for (const Dialogue& dialogue : dialogues) {
    const std::string output = Converse(home, dialogue.lines, {"ponder off", "sd 4"});
    SCOPED_TRACE(dialogue.lines + "\n----\n" + output);
    std::size_t position = 0;
    for (const std::string& text : dialogue.said) {
      position = output.find(text, position);
      EXPECT_NE(position, std::string::npos) << "missing: " << text;
      if (position == std::string::npos) break;
      position += text.size();
    }
    for (const std::string& text : dialogue.never_said) EXPECT_EQ(output.find(text), std::string::npos) << text;
  }
}

inline void ExpectDialogues(std::initializer_list<Dialogue> dialogues) {
  ExpectDialogues(ScratchDirectory(), dialogues);
}

inline std::string Repeated(const std::string& text, int count) {
  std::string all;
  for (int copy = 0; copy < count; ++copy) all += text;
  return all;
}

}  // namespace pellik
