/*
 * Ties each command word to its handler, and says how the typed word is matched and what happens
 * when the command comes during a search. Handlers differ in shape: some take the Command and some
 * take nothing, some return a CommandResult and some return nothing, and a row accepts each of
 * these. Several words may share one handler, as "annotate", "annotateh" and "annotatet" do.
 * Commands that replace the position directly, such as "setboard" and "flip", are marked kRefused,
 * while "wild" is marked kActs and passes its work on to a setboard command.
 */
#include "driver/commands/table.h"

#include "driver/commands/book_commands.h"
#include "driver/commands/evaluation_commands.h"
#include "driver/commands/file_commands.h"
#include "driver/commands/game_commands.h"
#include "driver/commands/memory_commands.h"
#include "driver/commands/opponent_commands.h"
#include "driver/commands/output_commands.h"
#include "driver/commands/protocol_commands.h"
#include "driver/commands/search_commands.h"
#include "driver/commands/setup_commands.h"
#include "driver/commands/time_commands.h"
#include "driver/commands/tool_commands.h"
#include "driver/game/opponents.h"
#include "driver/game/setup.h"
#include "driver/tools/analysis.h"
#include "driver/tools/annotate.h"
#include "driver/tools/benchmark.h"
#include "driver/tools/evaluation_reports.h"

namespace pellik {
namespace {

using enum Match;
using enum WhileSearching;

// What "mt" and "time" do during a search depends on their form, and "easy" on the search, so their handlers decide.
// clang-format off
constexpr CommandRow kCommands[] = {
    {".",           kPrefix,     kActs,    ShowIdleStatus},
    {"accepted",    kPrefix,     kActs,    Ignore},
    {"adaptive",    kPrefix,     kActs,    SetAdaptiveSizes},
    {"alarm",       kPrefix,     kActs,    SetAlarm},
    {"analyze",     kPrefix,     kRefused, RunAnalyzeMode},
    {"annotate",    kPrefix,     kRefused, AnnotateGame},
    {"annotateh",   kPrefix,     kRefused, AnnotateGame},
    {"annotatet",   kPrefix,     kRefused, AnnotateGame},
    {"ansi",        kPrefix,     kActs,    SetAnsi},
    {"batch",       kPrefix,     kActs,    SetBatch},
    {"beep",        kPrefix,     kActs,    IgnoreUnderXboard},
    {"bench",       kPrefix,     kRefused, Bench},
    {"bk",          kPrefix,     kActs,    ShowBookReply},
    {"white",       kExact,      kRefused, GiveMoveToWhite},
    {"black",       kExact,      kRefused, GiveMoveToBlack},
    {"bogus",       kPrefix,     kActs,    IgnoreUnderXboard},
    {"bookw",       kExact,      kActs,    SetBookWeight},
    {"book",        kExact,      kRefused, RunBookCommand},
    {"create",      kSecondWord, kRefused, RunBookCommand},
    {"channel",     kPrefix,     kActs,    SetChannel},
    {"cache",       kPrefix,     kRefused, SetCacheSize},
    {"clock",       kPrefix,     kActs,    SetClocks},
    {"computer",    kPrefix,     kActs,    MeetComputer},
    {"display",     kPrefix,     kActs,    Display},
    {"depth",       kExact,      kActs,    SetSearchDepth},
    {"draw",        kPrefix,     kActs,    Draw},
    {"drawscore",   kPrefix,     kActs,    SetDrawScore},
    {"easy",        kPrefix,     kActs,    StopPondering},
    {"echo",        kPrefix,     kActs,    Ignore},
    {"title",       kPrefix,     kActs,    Ignore},
    {"edit",        kEditPrefix, kRefused, EditBoardInteractive},
    {"egtb",        kPrefix,     kRefused, UseTablebases},
    {"end",         kPrefix,     kActs,    Quit},
    {"quit",        kPrefix,     kActs,    Quit},
    {"eot",         kPrefix,     kActs,    Ignore},
    {"evaluation",  kPrefix,     kActs,    KeepEvaluationTerms},
    {"evtest",      kPrefix,     kRefused, TestSymmetry},
    {"exit",        kPrefix,     kActs,    ExitCommandFile},
    {"extensions",  kPrefix,     kActs,    SetExtensions},
    {"flag",        kExact,      kActs,    SetFlagClaim},
    {"flip",        kPrefix,     kRefused, FlipBoard},
    {"flop",        kPrefix,     kRefused, FlopBoard},
    {"force",       kPrefix,     kStops,   Force},
    {"go",          kPrefix,     kRefused, Go},
    {"move",        kPrefix,     kRefused, Go},
    {"history",     kPrefix,     kActs,    ShowHistory},
    {"hard",        kPrefix,     kActs,    StartPondering},
    {"hash",        kPrefix,     kRefused, SetHashSize},
    {"hashp",       kPrefix,     kRefused, SetPawnHashSize},
    {"help",        kPrefix,     kActs,    Help},
    {"hint",        kExact,      kActs,    ShowHint},
    {"ics",         kPrefix,     kActs,    EnterIcsMode},
    {"input",       kPrefix,     kRefused, TakeInputFromFile},
    {"info",        kPrefix,     kActs,    ShowInfo},
    {"kibitz",      kPrefix,     kActs,    SetKibitzLevel},
    {"learn",       kPrefix,     kActs,    SetLearning},
    {"level",       kPrefix,     kActs,    SetLevel},
    {"list",        kPrefix,     kActs,    KeepPlayerList},
    {"load",        kPrefix,     kRefused, LoadTitledPosition},
    {"log",         kPrefix,     kActs,    ControlLog},
    {"smpgroup",    kPrefix,     kActs,    SetSplitGroup},
    {"smpmin",      kPrefix,     kActs,    SetSplitDepth},
    {"smpmt",       kPrefix,     kActs,    SetThreadCount},
    {"mt",          kPrefix,     kActs,    SetThreadCount},
    {"smpnice",     kPrefix,     kActs,    SetNiceThreads},
    {"smproot",     kPrefix,     kActs,    SetRootSplitting},
    {"mn",          kPrefix,     kActs,    SetMoveNumber},
    {"mode",        kPrefix,     kActs,    SetMode},
    {"name",        kPrefix,     kActs,    NameOpponent},
    {"new",         kPrefix,     kStops,   NewGame},
    {"noise",       kPrefix,     kActs,    SetNoise},
    {"operator",    kPrefix,     kActs,    SetOperatorTime},
    {"otime",       kPrefix,     kActs,    SetOpponentTime},
    {"output",      kPrefix,     kActs,    SetMoveFormat},
    {"logpath",     kPrefix,     kActs,    SetDirectory},
    {"perspath",    kPrefix,     kActs,    SetDirectory},
    {"bookpath",    kPrefix,     kActs,    SetDirectory},
    {"tbpath",      kPrefix,     kActs,    SetDirectory},
    {"perf",        kPrefix,     kRefused, TimeMoveGeneration},
    {"perft",       kPrefix,     kRefused, Perft},
    {"personality", kPrefix,     kActs,    KeepPersonality},
    {"pgn",         kPrefix,     kActs,    SetTag},
    {"ping",        kExact,      kActs,    Ping},
    {"playother",   kExact,      kActs,    PlayOther},
    {"ponder",      kPrefix,     kRefused, SetPondering},
    {"post",        kExact,      kActs,    StartPosting},
    {"nopost",      kExact,      kActs,    StopPosting},
    {"protover",    kExact,      kActs,    AnnounceFeatures},
    {"random",      kPrefix,     kActs,    IgnoreUnderXboard},
    {"rating",      kPrefix,     kActs,    TakeRatings},
    {"reduce",      kPrefix,     kActs,    SetReductions},
    {"remove",      kExact,      kRefused, Remove},
    {"reset",       kPrefix,     kRefused, ResetToMove},
    {"read",        kPrefix,     kRefused, ReadGame},
    {"reada",       kPrefix,     kRefused, ReadGame},
    {"rejected",    kPrefix,     kActs,    ReportRejectedFeature},
    {"resign",      kPrefix,     kActs,    Resign},
    {"result",      kPrefix,     kActs,    TakeResult},
    {"savegame",    kPrefix,     kActs,    SaveGame},
    {"savepos",     kPrefix,     kActs,    SavePosition},
    {"search",      kPrefix,     kRefused, SetSearchMove},
    {"selective",   kPrefix,     kActs,    SetNullMoveDepths},
    {"settc",       kPrefix,     kRefused, ResumeTimeControl},
    {"setboard",    kPrefix,     kRefused, SetBoard},
    {"",            kFen,        kRefused, SetBareFen},
    {"score",       kPrefix,     kRefused, PrintScoreBreakdown},
    {"sd",          kPrefix,     kActs,    SetSearchDepth},
    {"show",        kPrefix,     kActs,    ToggleBookListing},
    {"sn",          kPrefix,     kActs,    SetSearchNodes},
    {"speech",      kPrefix,     kActs,    SetSpeech},
    {"st",          kExact,      kActs,    SetSearchTime},
    {"surplus",     kPrefix,     kActs,    SetSurplus},
    {"swindle",     kPrefix,     kActs,    SetSwindle},
    {"tags",        kPrefix,     kActs,    ShowTags},
    {"test",        kPrefix,     kRefused, Test},
    {"time",        kPrefix,     kActs,    SetTime},
    {"timebook",    kPrefix,     kActs,    SetTimeAfterBook},
    {"timeleft",    kPrefix,     kActs,    SetTimeLeft},
    {"trace",       kPrefix,     kActs,    SetTrace},
    {"tt",          kPrefix,     kActs,    TryTimeControl},
    {"undo",        kExact,      kRefused, Undo},
    {"usage",       kPrefix,     kActs,    SetUsage},
    {"variant",     kPrefix,     kRefused, AcceptVariant},
    {"whisper",     kPrefix,     kActs,    SetWhisperLevel},
    {"wild",        kPrefix,     kActs,    SetUpWild},
    {"white",       kPrefix,     kRefused, GiveMoveToWhite},
    {"xboard",      kPrefix,     kActs,    EnterXboardMode},
    {"winboard",    kPrefix,     kActs,    EnterXboardMode},
    {"?",           kPrefix,     kActs,    Ignore},
};
// clang-format on

}  // namespace

// Gives a view of the rows and copies nothing. The array lives as long as the program, so the span
// may be kept, and its length comes from the array, so a new row needs no count changed. The rows
// come in the order written, which matters to a search that takes the first fit: "wh" is short for
// both "whisper" and "white", and "whisper" stands before the prefix row of "white". The exact row
// of "white" near the top takes only the full word.
std::span<const CommandRow> CommandTable() { return kCommands; }

}  // namespace pellik
