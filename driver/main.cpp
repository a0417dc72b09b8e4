// Start-up: wires the layers together, takes the settings from the environment, the command line, the rc file and the
// default personality, each winning over the one before, and then plays until it is told to quit.

#include <cstdlib>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "book/choice.h"
#include "driver/commands/evaluation_commands.h"
#include "driver/commands/table.h"
#include "driver/console/game_files.h"
#include "driver/console/input.h"
#include "driver/game/game.h"
#include "driver/play/search_input.h"
#include "driver/play/turn.h"
#include "engine/search/hooks.h"
#include "engine/search/report.h"
#include "engine/search/think.h"
#include "engine/state/number_text.h"
#include "engine/state/output.h"
#include "platform/console.h"
#include "platform/numa.h"

namespace pellik {
namespace {

void ReadDirectoriesFromEnvironment() {
  const std::pair<const char*, std::string*> variables[] = {{"PELLIK_BOOK_PATH", &books.book_path},
                                                            {"PELLIK_LOG_PATH", &directories.log_path},
                                                            {"PELLIK_TB_PATH", &directories.tb_path},
                                                            {"PELLIK_RC_PATH", &directories.rc_path}};
  for (const auto& [name, directory] : variables) {
    if (const char* const value = std::getenv(name)) *directory = value;
  }
}

// The directories and the log's number must be known before the first file is opened. Nothing else may run so early.
bool SetsDirectory(const std::string& line) {
  const CommandRow* const row = FindCommand(line);
  return row != nullptr && row->word.ends_with("path") && HasText(line, "path");
}

bool ControlsLog(const std::string& line) {
  const CommandRow* const row = FindCommand(line);
  return row != nullptr && row->word == "log" && HasText(line, "log");
}

void ExecuteOption(const std::string& line, const char* source) {
  if (ExecuteCommand(line) == CommandResult::kNotACommand)
    Print("ERROR \"%s\" is unknown %s option\n", line.c_str(), source);
}

// Executes the lines that set a directory, or else all the others.
void ReadRcFile(bool directories_only) {
  CloseCommandFiles();
  File rc_file(directories.rc_path + "/pellik.rc", FileMode::kRead);
  if (rc_file) PushCommandFile(std::move(rc_file));
  while (const std::optional<std::string> line = ReadCommandFileLine()) {
    if (SetsDirectory(*line) == directories_only) ExecuteOption(*line, "rc-file");
  }
  CloseCommandFiles();
}

void InitializeProgram() {
  search_hooks = {ChooseBookMove, IsInputPending, ServiceInputWhileSearching};
  InitializeEngine();
  BeginGame(kNormalStart);
  OpenBooks();
  OpenGameFilesOrExit();
  SaveOpponentSettings();  // for a "new" among the options
}

void Greet() {
  PrintAndLog(kGeneral, "\nPellik v%s (%d cpus)\n\n", kVersion, ThreadCount());
  if (report_options.ics) Print("*whisper Hello from Pellik v%s! (%d cpus)\n", kVersion, ThreadCount());
}

// It lives where the other personalities do, so that the file announced is the file loaded.
void LoadDefaultPersonality() {
  if (!File(PersonalityPath("pellik.tmx"), FileMode::kRead)) return;
  PrintAndLog(kAlways, "using default personality file \"pellik.tmx\"\n");
  ExecuteCommand("personality load pellik.tmx");
}

void StartUp(const std::vector<std::string>& arguments) {
  command_table = CommandTable();
  PrepareConsole();
  DetectNuma();
  ReadDirectoriesFromEnvironment();
  // Asks a front end to wait, however long the start takes.
  if (std::getenv("PELLIK_XBOARD") != nullptr || (!arguments.empty() && arguments.front() == "xboard")) {
    PrintAndLog(kAlways, "feature done=0\n");
  }

  for (const std::string& argument : arguments) {
    if (SetsDirectory(argument) || ControlsLog(argument)) ExecuteOption(argument, "command-line");
  }
  ReadRcFile(true);
  InitializeProgram();
  for (const std::string& argument : arguments) {
    if (argument != "c" && !SetsDirectory(argument)) ExecuteOption(argument, "command-line");
  }
  game.game_has_moves = false;
  ReadRcFile(false);

  Greet();
  SaveOpponentSettings();
  LoadDefaultPersonality();
}

}  // namespace
}  // namespace pellik

int main(int argc, char** argv) {
  pellik::StartUp({argv + 1, argv + argc});
  while (true) pellik::PlayTurn();
}
