/*
 * Implements the child process interface with CreateProcess and two anonymous pipes. Arguments and
 * variables are first packed into the single command line and the single block that Windows takes.
 * StartChild closes the child's pipe ends once it has been started, and the process handle it
 * returns stays open until AwaitChild has fetched the exit code.
 */
#include "tests/support/child_process.h"

#include <windows.h>

#include <cstring>

namespace pellik {
namespace {

constexpr DWORD kPipeSize = 1 << 16;
// The same 137 that the POSIX side answers for a child ended by SIGKILL.
constexpr UINT kKilled = 128 + 9;

HANDLE ToWindows(SystemHandle handle) { return reinterpret_cast<HANDLE>(handle); }
SystemHandle FromWindows(HANDLE handle) { return reinterpret_cast<SystemHandle>(handle); }

// The child's runtime takes backslashes as they stand, except in front of a quotation mark.
std::string Quote(std::string_view argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char character : argument) {
    // The backslashes before the mark are already copied once; this doubles them and adds one for
    // the mark itself. One backslash and a mark thus become three backslashes and a mark.
    if (character == '"') quoted.append(backslashes + 1, '\\');
    backslashes = character == '\\' ? backslashes + 1 : 0;
    quoted += character;
  }
  // Backslashes at the end are doubled too, or the last would turn the closing mark into part of
  // the argument.
  return quoted.append(backslashes, '\\') + '"';
}

}  // namespace

std::vector<std::string> ReadEnvironment() {
  std::vector<std::string> variables;
  char* const block = GetEnvironmentStringsA();
  // The block holds strings one behind the other, each with its own zero, and an empty string
  // marks the end.
  for (const char* variable = block; *variable != '\0'; variable += std::strlen(variable) + 1) {
    variables.emplace_back(variable);
  }
  FreeEnvironmentStringsA(block);
  return variables;
}

std::optional<ChildProcess> StartChild(std::vector<std::string> command, std::vector<std::string> environment,
                                       const std::string& directory) {
  std::string command_line;
  for (const std::string& word : command) command_line += Quote(word) + ' ';
  std::string variables;
  // Each variable brings its zero along, and the string's own terminator adds the second one that
  // closes the block.
  for (const std::string& variable : environment) variables += variable + '\0';

  STARTUPINFOA start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  HANDLE input = nullptr;
  HANDLE output = nullptr;
  if (!CreatePipe(&start.hStdInput, &input, nullptr, kPipeSize)) return std::nullopt;
  if (!CreatePipe(&output, &start.hStdOutput, nullptr, kPipeSize)) return std::nullopt;
  start.hStdError = start.hStdOutput;
  // Only the child's own ends are inherited: holding ours as well, it would never see its input end.
  SetHandleInformation(start.hStdInput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  SetHandleInformation(start.hStdOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

  PROCESS_INFORMATION child{};
  // CreateProcess may write to the command line, hence data() of a string that is not const.
  const bool started = CreateProcessA(command.front().c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                      variables.data(), directory.c_str(), &start, &child);
  // Once these copies are closed, only the child's side holds the writing end, and ReadPipe can
  // see the output end.
  CloseHandle(start.hStdInput);
  CloseHandle(start.hStdOutput);
  if (!started) {
    CloseHandle(input);
    CloseHandle(output);
    return std::nullopt;
  }
  // Windows hands out a thread handle as well, which nothing here needs.
  CloseHandle(child.hThread);
  return ChildProcess{FromWindows(child.hProcess), FromWindows(input), FromWindows(output)};
}

void KillChild(const ChildProcess& child) { TerminateProcess(ToWindows(child.process), kKilled); }

int AwaitChild(const ChildProcess& child) {
  DWORD code = STILL_ACTIVE;
  WaitForSingleObject(ToWindows(child.process), INFINITE);
  GetExitCodeProcess(ToWindows(child.process), &code);
  // This ends the use of the handle, so neither KillChild nor a second AwaitChild may follow.
  CloseHandle(ToWindows(child.process));
  return static_cast<int>(code);
}

void WritePipe(SystemHandle pipe, std::string_view bytes) {
  DWORD count = 0;
  // A write fails when the reading end has closed, and the loop then drops what is left.
  while (!bytes.empty() && WriteFile(ToWindows(pipe), bytes.data(), bytes.size(), &count, nullptr)) {
    bytes.remove_prefix(count);
  }
}

std::size_t ReadPipe(SystemHandle pipe, std::span<char> buffer) {
  DWORD count = 0;
  while (count == 0) {  // an empty write arrives as an empty read
    // A failed read, as when the writing end has closed, is answered as the end of the output.
    if (!ReadFile(ToWindows(pipe), buffer.data(), buffer.size(), &count, nullptr)) return 0;
  }
  return count;
}

void ClosePipe(SystemHandle pipe) { CloseHandle(ToWindows(pipe)); }

std::optional<std::size_t> PeakMemoryOfChildren() { return std::nullopt; }

bool MakeNamedPipe(const std::string& /*path*/) { return false; }

}  // namespace pellik
