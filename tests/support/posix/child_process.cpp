/*
 * Implements the child process interface with posix_spawn and two pipes. StartChild gives the
 * child one end of each and keeps the others; reading and writing then go through those until
 * ClosePipe. AwaitChild reaps the process, and only then does its memory count in
 * PeakMemoryOfChildren. Calls that a signal may interrupt are repeated.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

namespace pellik {
namespace {

constexpr int kReadEnd = 0;
constexpr int kWriteEnd = 1;
constexpr int kEndedBySignal = 128;

// Builds the null-terminated array that posix_spawn expects. The pointers lead into `texts`, which
// must outlive them unchanged.
std::vector<char*> PointAt(std::vector<std::string>& texts) {
  std::vector<char*> pointers(texts.size() + 1, nullptr);
  std::ranges::transform(texts, pointers.begin(), [](std::string& text) { return text.data(); });
  return pointers;
}

}  // namespace

std::vector<std::string> ReadEnvironment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
  return variables;
}

std::optional<ChildProcess> StartChild(std::vector<std::string> command, std::vector<std::string> environment,
                                       const std::string& directory) {
  // Writing to a child that has ended must not end the test. A handler, unlike SIG_IGN, does not pass to the child.
  std::signal(SIGPIPE, [](int /*signal*/) {});

  int input[2];
  int output[2];
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates do not carry the close-on-exec flag, so the child keeps these three descriptors
  // while the pipe ends themselves close. If it held the writing end of its own input, it would
  // never see that input end.
  posix_spawn_file_actions_adddup2(&actions, input[kReadEnd], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[kWriteEnd], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[kWriteEnd], STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  pid_t process = 0;
  // The error comes back as the result, not through errno.
  const int error = posix_spawn(&process, command.front().c_str(), &actions, nullptr, PointAt(command).data(),
                                PointAt(environment).data());
  posix_spawn_file_actions_destroy(&actions);

  // While this process held the child's writing end, reading the output would never reach its end.
  close(input[kReadEnd]);
  close(output[kWriteEnd]);
  if (error == 0) return ChildProcess{process, input[kWriteEnd], output[kReadEnd]};
  close(input[kWriteEnd]);
  close(output[kReadEnd]);
  return std::nullopt;
}

void KillChild(const ChildProcess& child) { kill(static_cast<pid_t>(child.process), SIGKILL); }

int AwaitChild(const ChildProcess& child) {
  int status = 0;
  if (TEMP_FAILURE_RETRY(waitpid(static_cast<pid_t>(child.process), &status, 0)) < 0) return -1;
  // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : kEndedBySignal + WTERMSIG(status);
}

void WritePipe(SystemHandle pipe, std::string_view bytes) {
  // A write may take only part of the bytes, so the rest is offered again.
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(write(static_cast<int>(pipe), bytes.data(), bytes.size()));
    if (count < 0) return;
    bytes.remove_prefix(count);
  }
}

std::size_t ReadPipe(SystemHandle pipe, std::span<char> buffer) {
  const ssize_t count = TEMP_FAILURE_RETRY(read(static_cast<int>(pipe), buffer.data(), buffer.size()));
  // A failed read looks like the end of the output, which lets a reading loop stop.
  return count < 0 ? 0 : count;
}

void ClosePipe(SystemHandle pipe) { close(static_cast<int>(pipe)); }

std::optional<std::size_t> PeakMemoryOfChildren() {
  rusage usage{};
  if (getrusage(RUSAGE_CHILDREN, &usage) != 0) return std::nullopt;
  // Linux gives this figure in KiB, so it needs no conversion.
  return usage.ru_maxrss;
}

bool MakeNamedPipe(const std::string& path) { return mkfifo(path.c_str(), S_IRUSR | S_IWUSR) == 0; }

}  // namespace pellik
