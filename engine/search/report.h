// What a search tells while it runs: analysis lines for people, "post" lines for a front end, chatter for a server.
#pragma once

#include <cstdint>
#include <string>

#include "engine/state/shared_block.h"

namespace pellik {

struct ReportOptions {
  static constexpr int kWhisper = 16;

  int kibitz_level = 0;  // how much chatter, 0 to 15; with kWhisper added, only the audience hears it
  int channel = 0;       // the chatter goes to this channel instead
  std::string channel_title;
  bool ics = false;
  bool post = false;
  bool xboard_mates = false;  // "post" gives a mate in n as 100000 + n, and being mated in n as -100000 - n
};

inline ReportOptions report_options;

// The number of each type is the kibitz level from which on it is chattered.
enum class ReportType {
  kMateAnnouncement = 1,
  kSummary = 2,
  kSummaryLine = 3,
  kText = 4,
  kIteration = 5,
  kNewBestMove = 6
};

struct SearchReport {
  ReportType type;
  Side wtm;
  int depth = 0;
  int time = 0;
  int value = 0;  // for kMateAnnouncement: the moves to mate, negative when the engine is mated
  std::uint64_t nodes = 0;
  std::uint64_t hits = 0;
  std::string text{};
};

void SendSearchReport(const SearchReport& report);

// For all that follows, the caller holds root_lock while other threads search. The tree gives the counts.

// Also makes the variation the kibitz text. One that ends in the transposition table is lengthened from there.
void PrintVariation(const SearchTree& tree, ReportType type, int value, PvRecord& pv);

// A front end takes for the thinking of a move only the "post" lines that come once the engine thinks for it. When
// none has come by the time it moves, it gets the line that is played, as the last iteration has left it, so that
// every move has a score and a depth.
void ForgetPostedLines();
bool HasPostedWhileThinking();
void PostPlayedLine(const SearchTree& tree, int value, const PvRecord& pv);

// The first root move has fallen out of the window.
void PrintFailHigh(const SearchTree& tree, int value);
void PrintFailLow();

void PrintRootMoveEffort();

// The line, written over itself, that shows which root move the tree works under.
void PrintRootStatus(const SearchTree& tree, int elapsed);
void PrintRootStatusWhenDue(const SearchTree& tree, std::uint64_t nodes, int elapsed);

inline constexpr int kProgressInterval = 15 * kSecond;

inline bool IsAboveNoise(std::uint64_t nodes) { return static_cast<std::int64_t>(nodes) > shared.noise; }

void PrintSearchStatistics(const SearchTree& tree);

}  // namespace pellik
