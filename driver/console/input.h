// The one reader of input lines. They come from standard input, or from the command files that "input" has named;
// lines that are already waiting are read before those of a newly named file. The other files of commands are read
// line by line with the same rules.
#pragma once

#include <optional>
#include <string>

#include "platform/file.h"

namespace pellik {

// Waits for the next line. Nothing at the end of the input, and from then on: a command file that runs out without
// "exit" ends the input too.
std::optional<std::string> ReadLine();

enum class Waiting { kNothing, kLine, kEndOfInput };

// What ReadLine would find. Never blocks.
Waiting PeekInput();

// Whether input is meant for the moment at which it arrives, as a person's and a front end's is, and not a script
// whose lines wait their turn.
bool IsInputLive();

// The input has ended because it could not be read.
bool HasInputFailed();

// False when the files have gone on naming each other for too long.
bool QueueCommandFile(File file);
bool IsReadingCommandFile();
// As ReadLine, but nothing once the command files are done with.
std::optional<std::string> ReadCommandFileLine();

// Drops what is left of the command files and goes back to standard input.
void CloseCommandFiles();
// Lets the command files run to their end, after which standard input goes on as if they had said "exit".
void ResumeStandardInputAfterFiles();

// Drops the lines that have been typed ahead.
void DiscardPendingInput();

// A line of a file of commands, read by the rules of standard input: a line feed ends it, its text ends at a zero
// byte, its first carriage return becomes a blank, and no more of a line is kept than a game on one line needs.
std::optional<std::string> ReadFileLine(File& file);

}  // namespace pellik
