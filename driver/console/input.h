// The one reader of input lines. Its inputs are a stack: standard input at the bottom, with the lines already read
// from it, and on it the command files that "input" has named, each above the input that named it. The next line
// always comes from the top, so that a file's commands run where "input" stands, and the lines that follow it wait
// for the file's end. The other files of commands are read line by line with the same rules.
#pragma once

#include <optional>
#include <string>

#include "platform/file.h"

namespace pellik {

// Waits for the next line. Nothing at the end of standard input, and from then on.
std::optional<std::string> ReadLine();

enum class Waiting { kNothing, kLine, kEndOfInput };

// What ReadLine would find. Never waits for standard input.
Waiting PeekInput();

// Whether input is meant for the moment at which it arrives, as a person's and a front end's is, and not a script
// whose lines wait their turn.
bool IsInputLive();

// Whether the next line is typed at a terminal, by a person who can be asked for one.
bool IsInputTyped();

// The input has ended because it could not be read.
bool HasInputFailed();

// The file goes on top. False when the files have gone on naming each other for too long.
bool PushCommandFile(File file);
bool IsReadingCommandFile();
// As ReadLine, but nothing once the command files are done with.
std::optional<std::string> ReadCommandFileLine();

// What "exit" does: the command file on top is closed, and the input below it goes on; at standard input the lines
// typed ahead are dropped.
void ExitInput();
// Drops all the command files and goes back to standard input.
void CloseCommandFiles();

// Drops the lines that have been typed ahead.
void DiscardPendingInput();

// A line of a file of commands, read by the rules of standard input: a line feed ends it, its text ends at a zero
// byte, its first carriage return becomes a blank, and no more of a line is kept than a game on one line needs.
std::optional<std::string> ReadFileLine(File& file);

}  // namespace pellik
