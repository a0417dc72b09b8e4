// The log file and the game-history file, which share a number, and the directories of all other files.
//
// The history holds one word for each half-move, counted from 0: its SAN, or kPass. Taking moves back leaves their
// words in place until others overwrite them. A half-move that was never played, because "mn" moved the game on to a
// later number, has no word. The file is a copy for the user, ten bytes to a half-move, blank for one without a word;
// once the history is cleared it holds the new game alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellik {

struct Directories {
  std::string log_path = ".";
  std::string tb_path = "./TB";
  std::string rc_path = ".";
  std::string personality_path = ".";
};

inline Directories directories;

// Gives the first files that number, even if it is taken. Once there have been files it does nothing.
void ChooseFirstLogNumber(int number);

// Goes on in a new pair of files under the next free number. False when the game-history file cannot be made.
bool OpenGameFiles();
// The game is over: its files stay as they are, and the history starts empty.
void CloseGameFiles();
bool AreGameFilesOpen();
bool CanHoldGameFiles(const std::string& directory);

const std::string& LogFileName();
void RemoveLogFile();

inline constexpr std::string_view kPass = "pass";

void WriteHistory(int half_move, std::string_view word);
// Nothing where no word has been written.
std::optional<std::string> ReadHistory(int half_move);
// The first half-move from this one on that has a word, and the last one before it.
std::optional<int> NextRecordedHalfMove(int half_move);
std::optional<int> LastRecordedHalfMoveBefore(int half_move);
// Drops the words from `first` on.
void EraseHistoryFrom(int first);
void ClearHistory();

// Ends the helper threads and then the process. Not during a search.
[[noreturn]] void Terminate(int exit_code);

}  // namespace pellik
