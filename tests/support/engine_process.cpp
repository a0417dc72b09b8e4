/*
 * Runs a program as a child and lets a test talk to it. A collector thread moves all output into
 * `transcript_`, while the test's thread sends input and takes the output piece by piece, with
 * `returned_` marking how far it has got. `mutex_` guards the transcript and `output_ended_` until
 * Reap has joined the collector; after that they are read without it. The first wait that fails
 * sets `given_up_`, which makes later waits fail at once.
 */
#include "tests/support/engine_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

namespace pellik {
namespace {

// Long enough for a sanitized engine on a busy machine: it is there to explain a hang, not to measure anything.
constexpr std::chrono::seconds kPatience(120);

std::string_view NameOf(std::string_view variable) { return variable.substr(0, variable.find('=')); }

// A variable that the test gives wins over the inherited one of the same name.
std::vector<std::string> AddInheritedVariables(std::vector<std::string> environment) {
  for (const std::string& variable : ReadEnvironment()) {
    const bool is_given = std::ranges::count(environment, NameOf(variable), NameOf) != 0;
    if (!is_given && !variable.starts_with("PELLIK_")) environment.push_back(variable);
  }
  return environment;
}

bool HasSanitizerReport(std::string_view output) {
  return output.find("Sanitizer: ") != std::string_view::npos ||
         output.find(": runtime error: ") != std::string_view::npos;
}

}  // namespace

EngineProcess::EngineProcess(const ScratchDirectory& home, std::vector<std::string> arguments,
                             std::vector<std::string> environment, const std::string& program) {
  arguments.insert(arguments.begin(), program);
  child_ = StartChild(std::move(arguments), AddInheritedVariables(std::move(environment)), home.Path());
  if (!child_) {
    ADD_FAILURE() << "Cannot start " << program;
    // With no child and no collector, this flag makes later waits return at once, and Reap does
    // nothing.
    given_up_ = true;
    return;
  }
  input_open_ = true;
  collector_ = std::thread(&EngineProcess::CollectOutput, this);
}

EngineProcess::~EngineProcess() {
  // After Finish the child has already been reaped, and this call returns at once.
  Reap(/*kill=*/true);
  // A test that never asks for the exit code would not notice.
  if (!given_up_ && HasSanitizerReport(transcript_)) ADD_FAILURE() << "A sanitizer has spoken:\n" << transcript_;
}

void EngineProcess::Send(std::string_view lines) { SendRaw(std::string(lines) + '\n'); }

void EngineProcess::SendRaw(std::string_view bytes) {
  if (input_open_) WritePipe(child_->input, bytes);
}

void EngineProcess::CloseInput() {
  // The exchange makes a second call harmless, so Finish and Reap may both close the input.
  if (std::exchange(input_open_, false)) ClosePipe(child_->input);
}

template <typename Condition>
bool EngineProcess::AwaitOutput(std::unique_lock<std::mutex>& lock, Condition condition) {
  if (given_up_) return false;
  // The end of the output also ends the wait, as no more text can come. The condition is then
  // asked again, since the last bytes may have met it.
  output_changed_.wait_for(lock, kPatience, [&] { return output_ended_ || condition(); });
  return condition();
}

std::string EngineProcess::Await(std::string_view text) {
  std::unique_lock lock(mutex_);
  // The search starts at `returned_`, so text already handed to the test cannot match twice.
  if (AwaitOutput(lock, [&] { return transcript_.find(text, returned_) != std::string::npos; })) {
    return TakeOutputUpTo(transcript_.find(text, returned_) + text.size());
  }
  GiveUp(testing::PrintToString(text));
  return TakeOutputUpTo(transcript_.size());
}

std::string EngineProcess::Finish() {
  CloseInput();
  std::unique_lock lock(mutex_);
  if (!given_up_ && !AwaitOutput(lock, [&] { return output_ended_; })) GiveUp("the engine to end");
  // Also true after an earlier wait gave up on a child that still runs, which is then killed.
  const bool hangs = !output_ended_;
  // The collector needs the lock to finish, and Reap joins it: holding on here could block both
  // for good.
  lock.unlock();
  Reap(/*kill=*/hangs);
  return TakeOutputUpTo(transcript_.size());
}

void EngineProcess::CollectOutput() {
  std::array<char, 4096> buffer;
  // A count of 0 still goes through the body once, so that the end is recorded and the waiting
  // test woken.
  for (std::size_t count = 1; count != 0;) {
    count = ReadPipe(child_->output, buffer);
    const std::scoped_lock lock(mutex_);
    transcript_.append(buffer.data(), count);
    output_ended_ = count == 0;
    output_changed_.notify_one();
  }
}

void EngineProcess::Reap(bool kill) {
  if (!child_) return;
  if (kill) KillChild(*child_);
  CloseInput();
  exit_code_ = AwaitChild(*child_);
  // The output pipe may be closed only when the collector no longer reads from it.
  collector_.join();
  ClosePipe(child_->output);
  child_.reset();
}

void EngineProcess::GiveUp(const std::string& awaited) {
  // Only the first failure prints the transcript; later ones name just what was awaited.
  if (std::exchange(given_up_, true)) {
    ADD_FAILURE() << "No longer waiting for " << awaited;
    return;
  }
  ADD_FAILURE() << (output_ended_ ? "The output ended" : "Time ran out") << " while waiting for " << awaited
                << ". The engine printed:\n"
                << transcript_.substr(0, returned_) << "\n-------- and since the last wait --------\n"
                << transcript_.substr(returned_);
}

std::string EngineProcess::TakeOutputUpTo(std::size_t end) {
  // If 6 characters have been returned and `end` is 20, the answer is the 14 from offset 6, and
  // the next one starts at 20.
  const std::size_t begin = std::exchange(returned_, end);
  return transcript_.substr(begin, end - begin);
}

std::string Converse(const ScratchDirectory& home, std::string_view lines, std::vector<std::string> arguments) {
  EngineProcess engine(home, std::move(arguments));
  engine.Send(lines);
  std::string output = engine.Finish();
  EXPECT_EQ(engine.ExitCode(), 0) << output;
  return output;
}

}  // namespace pellik
