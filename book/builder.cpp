/*
 * Turns a file of games into a book in two passes. GameParser plays through the games and hands a
 * record for each move to SortRuns, which keeps them in sorted runs. MergeMoves then takes the
 * records back in the order of their keys, adds up those with the same key and passes the ones
 * worth keeping to BookWriter. BuildCounts goes through both passes, and its count of parsed moves
 * serves to check that the merge has lost none.
 */
#include "book/builder.h"

#include <cinttypes>

#include "book/book_writer.h"
#include "book/move_tally.h"
#include "book/pgn_reader.h"
#include "book/sort_runs.h"
#include "engine/board/fen.h"
#include "engine/board/words.h"
#include "engine/moves/make_move.h"
#include "engine/search/clock.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

// `parsed` and `beyond_maxply` count moves as played in the games, but `too_rare` and `too_weak`
// count different keys after the merge.
struct BuildCounts {
  std::int64_t parsed = 0;
  std::int64_t games = 0;
  std::int64_t errors = 0;
  std::int64_t beyond_maxply = 0;
  std::int64_t too_rare = 0;
  std::int64_t too_weak = 0;
  int deepest_ply = 0;
};

class ProgressMarks {
 public:
  // A new run shows only at the next mark, and several runs since the last mark still give one
  // "S". After 6,000,000 moves the line ends with "(6000k)".
  void Show(std::int64_t moves, int runs_written = 0) {
    if (moves % kMovesPerMark != 0) return;
    Print(runs_written > runs_marked_ ? "S" : ".");
    runs_marked_ = runs_written;
    if (moves % kMovesPerLine == 0) Print(" (%" PRId64 "k)\n", moves / 1000);
  }

 private:
  static constexpr int kMovesPerMark = 100'000;
  static constexpr int kMovesPerLine = 60 * kMovesPerMark;
  int runs_marked_ = 0;
};

// Nothing is answered for a text that is no result, which differs from "*", so that the caller can
// choose what to fall back on.
std::optional<int> ParseResultFlags(std::string_view text) {
  if (HasText(text, "1-0")) return kWhiteWon;
  if (HasText(text, "0-1")) return kBlackWon;
  if (HasText(text, "1/2-1/2")) return kDrawn;
  if (HasText(text, "*")) return kResultUnknown;
  return std::nullopt;
}

// Follows the games of a file, and hands their moves to the sort.
class GameParser {
 public:
  GameParser(File& pgn, int maxply, SortRuns& runs, BuildCounts& counts)
      : reader_(pgn, tags_), maxply_(maxply), runs_(runs), counts_(counts) {}

  // False when the sort has failed.
  bool ParseGames() {
    token_ = reader_.ReadPgnToken();
    if (token_.kind == PgnToken::kEnd) {
      ReportEndOfFile();
      ReportEndOfFile();
    }
    // token_ is always the next token to handle, and each branch must move it on, or the loop
    // would not end.
    while (token_.kind != PgnToken::kEnd) {
      if (token_.IsTag()) {
        NoteTag();
      } else if (token_.kind == PgnToken::kMove) {
        if (!ParseGame()) return false;
      } else {
        token_ = reader_.ReadPgnToken();
      }
    }
    counts_.games = reader_.game_count();
    return true;
  }

 private:
  static void ReportEndOfFile() { PrintAndLog(kAlways, "end-of-file reached\n"); }

  // Up to the game's result or the next game's tags.
  void SkipMoves() {
    while (token_.kind == PgnToken::kMove) token_ = reader_.ReadPgnToken();
  }

  // The tags read are this game's alone, so its Result tag holds also before the Site tag.
  void NoteTag() {
    // A result that cannot be read becomes unknown at the Site tag, but at the Result tag it
    // leaves result_ as it was.
    if (token_.kind == PgnToken::kTag && token_.text == "Site") {
      result_ = ParseResultFlags(tags_.pgn_result).value_or(kResultUnknown);
    } else if (token_.kind == PgnToken::kTag && token_.text == "Result") {
      result_ = ParseResultFlags(tags_.pgn_result).value_or(result_);
    }
    token_ = reader_.ReadPgnToken();
  }

  // False means only that the sort has failed. A fault in the game itself is counted, and the
  // answer is still true.
  bool ParseGame() {
    const std::optional<GameStart> start = FindStartPosition(reader_);
    if (!start) return AbandonGame();
    FullPosition full = start->full;
    // Makes the move number right when Black begins. If Black starts at move 12 and the second
    // move is illegal, the report says 12 + (1 + 1) / 2 = 13.
    const int first_ply = full.wtm == kWhite ? 0 : 1;
    // The loop does not advance ply, because tokens that are not moves must not count towards
    // maxply.
    for (int ply = 0; token_.kind == PgnToken::kMove; token_ = reader_.ReadPgnToken()) {
      const auto [text, marks] = SplitMarks(token_.text);
      // Moves past the limit are counted but not played, so an illegal one among them goes
      // unnoticed.
      if (ply >= maxply_) {
        if (IsNullMove(text)) break;
        if (IsMeantAsMove(text)) ++counts_.beyond_maxply;
        continue;
      }
      const PgnPlay play = PlayPgnToken(full, text);
      if (play.kind == PgnPlay::kNullMove) break;  // a book holds no passes, so the game's moves end here
      if (play.kind == PgnPlay::kMove) {
        counts_.deepest_ply = std::max(counts_.deepest_ply, ++ply);
        if (!RecordMove(full, play.move, ParseAnnotationFlags(marks))) return false;
      } else if (play.kind == PgnPlay::kIllegal) {
        ReportIllegalMove(reader_, start->move_number + (first_ply + ply) / 2, std::string(text));
        Print("%s", DrawBoardAscii(full.position).c_str());
        return AbandonGame();
      }
    }
    SkipMoves();
    return true;
  }

  // Splits "Nf3!?" into "Nf3" and "!?". Both parts point into the token's text and end with it.
  static std::pair<std::string_view, std::string_view> SplitMarks(std::string_view token) {
    const auto marks = std::ranges::find_if(token, [](char letter) { return letter == '?' || letter == '!'; });
    return {{token.begin(), marks}, {marks, token.end()}};
  }

  // The moves before the fault stay in the book, and the build goes on.
  bool AbandonGame() {
    ++counts_.errors;
    SkipMoves();
    // Takes the result as well, so that a file ending right after this game is reported here.
    if (token_.kind == PgnToken::kResult) token_ = reader_.ReadPgnToken();
    if (token_.kind == PgnToken::kEnd) ReportEndOfFile();
    return true;
  }

  // Makes the move, too.
  bool RecordMove(FullPosition& full, Move move, int marks) {
    // The side and the hash must be saved before Advance changes the position, since the key is
    // made from the hashes before and after the move.
    const Side mover = full.wtm;
    const Key before = full.position.hash_key;
    Advance(full, move);
    const Key key = BookKey(before, full.position.hash_key, mover);
    if (!runs_.Add(BookSortRecord::Of(key, marks | result_, mover, token_.play_weight))) return false;
    progress_.Show(++counts_.parsed, runs_.run_count());
    return true;
  }

  // Must stay before reader_, which is given a reference to it and is constructed after it.
  PgnTags tags_;
  PgnReader reader_;
  PgnToken token_;  // the next one to be dealt with
  int maxply_;
  int result_ = kDrawn;
  SortRuns& runs_;
  BuildCounts& counts_;
  ProgressMarks progress_;
};

bool SortMoves(File& pgn, const BookRecipe& recipe, SortRuns& runs, BuildCounts& counts) {
  Print("parsing pgn move file (100k moves/dot)\n");
  // The last run holds the records still in memory, which the merge would otherwise miss.
  if (!GameParser(pgn, recipe.maxply, runs, counts).ParseGames() || !runs.WriteLastRun()) return false;
  Print("S  <done>\n");
  // Checked once the parsing is over, so that a file read only in part does not become a book.
  if (pgn.HasFailed()) {
    PrintAndLog(kAlways, "ERROR!  unable to read %s\n", recipe.pgn_name.c_str());
    return false;
  }
  if (counts.parsed == 0) PrintAndLog(kAlways, "ERROR - empty input PGN file\n");
  return counts.parsed != 0;
}

bool MergeMoves(SortRuns& runs, const BookRecipe& recipe, BookWriter& writer, BuildCounts& counts) {
  const bool is_main_book = HasText(writer.path(), "book.bin");
  ProgressMarks progress;
  std::int64_t merged = 0;
  // The outer loop has no step of its own. The inner one stops at the first record with another
  // key, which then begins the next tally. This works only because equal keys come one after
  // another.
  for (std::optional<BookSortRecord> record = runs.MergeNextSortRecord(); record;) {
    MoveTally tally = {.key = record->key};
    for (; record && record->key == tally.key; record = runs.MergeNextSortRecord()) {
      tally.Add(*record);
      progress.Show(++merged);
    }
    if (tally.count < recipe.minplay) {
      ++counts.too_rare;
    } else if (static_cast<double>(tally.wins) * 100 < static_cast<double>(tally.losses) * recipe.win_percentage) {
      ++counts.too_weak;
    } else if (!writer.Add(is_main_book ? tally.EntryWithCount() : tally.EntryWithWeight())) {
      return false;
    }
  }
  // A merge that ends early looks like one that is complete, and only the number of records tells
  // them apart.
  if (merged != counts.parsed) PrintAndLog(kAlways, "ERROR!  unable to read the sort files\n");
  return merged == counts.parsed;
}

void PrintSummary(const BookRecipe& recipe, const BuildCounts& counts, const BookWriter& writer, int time_used) {
  PrintAndLog(kAlways, "\n\nparsed %" PRId64 " moves (%" PRId64 " games).\n", counts.parsed, counts.games);
  PrintAndLog(kAlways, "found %" PRId64 " errors during parsing.\n", counts.errors);
  PrintAndLog(kAlways, "discarded %" PRId64 " moves (maxply=%d).\n", counts.beyond_maxply, recipe.maxply);
  PrintAndLog(kAlways, "discarded %" PRId64 " moves (minplayed=%d).\n", counts.too_rare, recipe.minplay);
  PrintAndLog(kAlways, "discarded %" PRId64 " moves (win/lose=%.1f%%).\n", counts.too_weak, recipe.win_percentage);
  PrintAndLog(kAlways, "book contains %d unique positions.\n", writer.entry_count());
  PrintAndLog(kAlways, "deepest book line was %d plies.\n", counts.deepest_ply);
  PrintAndLog(kAlways, "longest cluster of moves was %d.\n", writer.longest_cluster());
  PrintAndLog(kAlways, "time used:  %s elapsed.\n", FormatClockTimePadded(time_used).c_str());
}

}  // namespace

// The draft is opened before the parsing, so a path that cannot be written shows at once and not
// after a long sort. On any early return the writer's destructor removes the draft.
BuildOutcome BuildBook(const BookRecipe& recipe, BuildTimes* times) {
  File pgn(recipe.pgn_name, FileMode::kRead);
  if (!pgn) {
    Print("file %s does not exist.\n", recipe.pgn_name.c_str());
    return BuildOutcome::kFailed;
  }
  // "openings" becomes "openings.bin".
  BookWriter writer(HasText(recipe.book_name, ".bin") ? recipe.book_name : recipe.book_name + ".bin");
  if (!writer.Begin()) return BuildOutcome::kFailed;
  SortRuns runs;
  if (!runs.Allocate(recipe.records_per_run)) return BuildOutcome::kFatal;

  const TimeReading start = ReadCentiseconds();
  const auto parse_start = std::chrono::steady_clock::now();
  BuildCounts counts;
  if (!SortMoves(pgn, recipe, runs, counts)) return BuildOutcome::kFailed;
  const auto merge_start = std::chrono::steady_clock::now();
  Print("merging sorted files (%d) (100k/dot)\n", runs.run_count());
  if (!runs.BeginMerge()) return BuildOutcome::kFatal;
  if (!MergeMoves(runs, recipe, writer, counts) || !writer.Finish()) return BuildOutcome::kFailed;
  // Runs are sorted while the games are being parsed, so that time is taken out of the first
  // figure. If the first pass takes 10 s and sorting 3 s of it, reading and parsing get 7 s.
  if (times != nullptr) {
    *times = {merge_start - parse_start - runs.time_sorting(), runs.time_sorting(),
              std::chrono::steady_clock::now() - merge_start};
  }
  PrintSummary(recipe, counts, writer, AsDuration(ReadCentiseconds() - start));
  return BuildOutcome::kBuilt;
}

}  // namespace pellik
