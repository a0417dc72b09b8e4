// Command lines, played through the real main loop. The input is fed as a command file; what would end the program,
// search for long, take much memory or reach outside the scratch directory is taken out of the command table.

#include <filesystem>
#include <sstream>

#include "book/book_files.h"
#include "book/choice.h"
#include "driver/commands/table.h"
#include "driver/console/game_files.h"
#include "driver/console/input.h"
#include "driver/console/modes.h"
#include "driver/game/game.h"
#include "driver/play/search_input.h"
#include "driver/play/turn.h"
#include "engine/eval/terms.h"
#include "engine/moves/notation.h"
#include "engine/search/hooks.h"
#include "engine/search/report.h"
#include "engine/search/think.h"
#include "engine/search/threads.h"
#include "engine/state/options.h"
#include "tests/support/scratch_directory.h"

// Stands in for the library's, so that no shell is ever started.
extern "C" int system(const char* /*command*/) { return 0; }  // NOLINT(readability-identifier-naming)

namespace pellik {
namespace {

constexpr int kDeepestSearch = 3;
constexpr std::string_view kLastWord = "end-of-this-input";

bool is_finished = false;

// Has the turn end at once.
CommandResult Finish(const Command& /*command*/) {
  game.force = is_finished = true;
  return CommandResult::kThinkNow;
}

void SetSmallDepth(const Command& command) {
  search_options.search_depth = std::clamp(command.Number(1), 1, kDeepestSearch);
}

std::vector<CommandRow> MakeTameTable() {
  std::vector<CommandRow> table(CommandTable().begin(), CommandTable().end());
  for (CommandRow& row : table) {
    for (const char* word : {"quit", "end", "input", "bench", "perf", "perft", "tbpath", "adaptive"}) {
      if (row.word == word) row.handler = +[] {};
    }
    if (row.word == "sd" || row.word == "depth") row.handler = SetSmallDepth;
    if (row.word == "exit") {
      row.handler =
          +[](const Command&) { return modes.analyzing ? CommandResult::kNotACommand : CommandResult::kDone; };
    }
  }
  table.push_back({kLastWord, Match::kExact, WhileSearching::kStops, Finish});
  return table;
}

bool IsTame(const std::string& line) {
  const CommandRow* const row = FindCommand(line);
  const Command command(line, " \t;=/");
  if (row != nullptr && (row->word.starts_with("hash") || row->word == "cache")) {
    return command.Number(1) < 2000 && line.find_first_of("Mm") == std::string::npos;
  }
  for (std::size_t slash = line.find('/'); slash != std::string::npos; slash = line.find('/', slash + 1)) {
    if (slash == 0 || std::isalnum(static_cast<unsigned char>(line[slash - 1])) == 0) return false;
  }
  // An empty directory name would put files at the root.
  return !HasText(line, "..") && !HasText(line, "(") && !HasText(line, std::string_view("\0", 1));
}

std::string MakeScript(std::istream& input) {
  std::string script;
  for (std::string line; std::getline(input, line);) {
    if (IsTame(line)) script += line + "\n";
  }
  // Enough to get out of the editor, "tt", a PGN comment, the analysis and the help, however they are nested.
  for (int round = 0; round < 100; ++round) script += Format(".\n-1\nexit\n%s\n", kLastWord.data());
  return script;
}

void Initialize() {
  static const std::vector<CommandRow> table = MakeTameTable();
  command_table = table;
  search_hooks = {ChooseBookMove, IsInputPending, ServiceInputWhileSearching};
  InitializeEngine();
  SaveOpponentSettings();
}

void ResetSettings() {
  EndHelperThreads();
  shared.max_threads = 0;
  modes = {};
  report_options = {};
  book_options = {};
  books = {};
  directories = {.tb_path = PELLIK_SOURCE_DIR "/tests/fixtures/tables/compressed"};
  search_options = {.search_depth = 2};
  output_long = false;
  terms = {};
  piece_values = kUsualPieceValues;
  DeriveEvalTables();
  game = {};
  ExecuteCommand("time 60 30");
  StartNewGame();
  OpenGameFilesOrExit();
}

void Play(const ScratchDirectory& home, std::istream& input) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry);
  home.Write("g.pgn", "[White \"a\"]\n[Result \"*\"]\n1. e4 {d4} e5 2. Nf3 *\n[Site \"b\"]\n1. d4 d5 *\n");
  home.Write("s.epd", "6k1/5ppp/8/8/8/8/8/R3K3 w - - bm Ra8; id \"x\";\n");
  ResetSettings();
  home.Write("script", MakeScript(input));
  PushCommandFile(File("script", FileMode::kRead));
  RemoveFile("script");
  for (is_finished = false; !is_finished;) PlayTurn();
  CloseCommandFiles();
  DiscardPendingInput();
  while (TakeDeferredLine()) {
  }
}

}  // namespace
}  // namespace pellik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellik;
  static const ScratchDirectory home;
  [[maybe_unused]] static const bool is_ready = (Initialize(), true);
  const std::filesystem::path former_directory = std::filesystem::current_path();
  std::filesystem::current_path(home.Path());
  std::istringstream input(std::string(data, data + size));
  Play(home, input);
  std::filesystem::current_path(former_directory);
  return 0;
}
