// Another program with a pipe to its standard input and one from its standard output and error.
// The system's share of EngineProcess, which is what tests use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pellik {

// A process number, a file descriptor or a Windows handle.
using SystemHandle = std::intptr_t;

struct ChildProcess {
  SystemHandle process;
  SystemHandle input;
  SystemHandle output;
};

// The variables of this process, each as "NAME=value".
std::vector<std::string> ReadEnvironment();

// `command` is the program's path and its arguments; `environment` is all the variables that it will see.
std::optional<ChildProcess> StartChild(std::vector<std::string> command, std::vector<std::string> environment,
                                       const std::string& directory);

void KillChild(const ChildProcess& child);

// Answers the exit code, or 128 plus the number of the signal that ended it. Once only.
int AwaitChild(const ChildProcess& child);

// Bytes that nobody is left to read are dropped.
void WritePipe(SystemHandle pipe, std::string_view bytes);

// Waits for bytes and answers how many came: 0 when the other end is closed.
std::size_t ReadPipe(SystemHandle pipe, std::span<char> buffer);

void ClosePipe(SystemHandle pipe);

// The most memory, in KiB, that any child reaped so far has held at once; nothing where the system does not say.
std::optional<std::size_t> PeakMemoryOfChildren();

// A file that hands on what a writer puts into it, without end; false where the system has none.
bool MakeNamedPipe(const std::string& path);

}  // namespace pellik
