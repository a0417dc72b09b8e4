// The real program at the other end of a pair of pipes, as a front end would hold it.
// Whatever goes wrong is reported as a failure of the running test, with all that the engine has printed.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace pellik {

class EngineProcess {
 public:
  // Starts the engine in `home`. It sees `environment` ("NAME=value") and none of the user's own PELLIK_ variables.
  // `program` is for the tests of platform/, which talk to a small program of their own.
  explicit EngineProcess(const ScratchDirectory& home, std::vector<std::string> arguments = {},
                         std::vector<std::string> environment = {}, const std::string& program = PELLIK_PROGRAM);
  // Kills an engine that still runs.
  ~EngineProcess();

  // Adds the last line end.
  void Send(std::string_view lines);
  void SendRaw(std::string_view bytes);
  void CloseInput();

  // The output not yet returned, up to and including the first `text`. When the output ends first, or two minutes
  // pass, the test fails and gets what there is; so do all later waits, at once.
  std::string Await(std::string_view text);

  // Closes the input, waits for the engine to end, and answers the output not yet returned.
  std::string Finish();
  // After Finish.
  int ExitCode() const { return exit_code_; }

 private:
  void CollectOutput();
  void Reap(bool kill);

  // These need the lock for as long as the collector runs.
  template <typename Condition>
  bool AwaitOutput(std::unique_lock<std::mutex>& lock, Condition condition);
  void GiveUp(const std::string& awaited);
  std::string TakeOutputUpTo(std::size_t end);

  std::optional<ChildProcess> child_;  // until it has been reaped
  bool input_open_ = false;
  bool given_up_ = false;
  int exit_code_ = -1;
  std::size_t returned_ = 0;  // how much of the transcript the test has been given

  // The output is collected all the time, so that the engine never waits for a test that is still sending.
  std::thread collector_;
  std::mutex mutex_;
  std::condition_variable output_changed_;
  std::string transcript_;
  bool output_ended_ = false;
};

// Sends the lines to a new engine and answers all that it prints until it ends, which it must do with exit code 0.
std::string Converse(const ScratchDirectory& home, std::string_view lines, std::vector<std::string> arguments = {});

}  // namespace pellik
