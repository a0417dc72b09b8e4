// Usage: builder_benchmark [MOVES [PGN_FILE]]
//        builder_benchmark --games GAMES_FILE [MEGABYTES [DIRECTORY]]
//
// Makes up random legal games of so many moves in all, times the building of a book from them in a temporary
// directory, and compares that book byte for byte with one counted in memory. Given a file name it only writes the
// games there, for measuring the memory or the instructions of the program itself.
//
// With --games it writes the games of a file again and again, to about so many megabytes (40 by default), in two
// shapes: with a comment after every move, as a front end saves its engine's thoughts, and bare. It builds a book from
// each, prints the speed and where the time went, and compares the book with one counted in memory. Given a directory,
// it works there and leaves the collections behind for measuring the program itself.
#include <chrono>
#include <cinttypes>
#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "book/book_files.h"
#include "book/builder.h"
#include "book/marks.h"
#include "book/pgn_reader.h"
#include "engine/board/words.h"
#include "engine/moves/generate.h"
#include "engine/moves/make_move.h"
#include "engine/moves/notation.h"
#include "engine/state/output.h"

namespace pellik {
namespace {

constexpr std::int64_t kDefaultMoves = 8'500'000;  // three runs
constexpr int kGamePlies = 80;

constexpr std::pair<const char*, BookFlag> kResults[] = {
    {"1-0", kWhiteWon}, {"0-1", kBlackWon}, {"1/2-1/2", kDrawn}, {"*", kResultUnknown}};

// The status words by key.
using Counts = std::map<Key, std::uint32_t>;

// Answers the number of its moves.
int WriteGame(File& pgn, std::mt19937& random, Counts& counts) {
  const auto [result, flag] = kResults[random() % std::size(kResults)];
  pgn.Print("[Event \"Random\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n");
  pgn.Print("[White \"?\"]\n[Black \"?\"]\n[Result \"%s\"]\n", result);

  FullPosition full = InitialPosition();
  int ply = 0;
  for (; ply < kGamePlies; ++ply) {
    const MoveList legal = GenLegalMoves(full);
    if (legal.count == 0) break;
    const Move move = legal.moves[random() % legal.count];
    if (ply % 2 == 0) pgn.Print("%s%d. ", ply % 12 == 0 ? "\n" : "", ply / 2 + 1);
    pgn.Print("%s ", FormatSan(full, move).c_str());
    std::uint32_t& status = counts[BookKey(full, move)];
    status = (status + 1) | static_cast<std::uint32_t>(flag) << kPlayedBits;
    full = After(full, move);
  }
  pgn.Print("%s\n\n", result);
  return ply;
}

// Answers the number of moves written, or 0 after a fault.
std::int64_t WriteGames(const std::string& path, std::int64_t least_moves, Counts& counts) {
  File pgn(path, FileMode::kCreate);
  if (!pgn) return 0;
  std::mt19937 random;
  std::int64_t moves = 0;
  while (moves < least_moves) moves += WriteGame(pgn, random, counts);
  return pgn.Close() ? moves : 0;
}

std::string LittleEndian(std::uint64_t value, int size) {
  std::string bytes;
  for (int place = 0; place < size; ++place) bytes += static_cast<char>(value >> 8 * place);
  return bytes;
}

// Shares no code with the builder's writer.
std::string LayOutBook(const Counts& counts) {
  std::vector<std::string> clusters(kClusters);
  for (const auto& [key, status] : counts)
    clusters[ClusterNumber(key)] += LittleEndian(key, 8) + LittleEndian(status, 8);
  std::string index;
  std::string body;
  for (const std::string& entries : clusters) {
    index += LittleEndian(entries.empty() ? ~std::uint64_t{0} : kBookIndexSize + body.size(), 4);
    if (!entries.empty()) body += LittleEndian(entries.size() / kBookEntrySize, 4) + entries;
  }
  return index + body + LittleEndian(VersionWord(22, 0), 4);
}

bool HasContent(const std::string& path, const std::string& expected) {
  File file(path, FileMode::kRead);
  std::string content(expected.size() + 1, 0);
  if (file) content.resize(file.Read(std::as_writable_bytes(std::span(content))));
  return content == expected;
}

double Seconds(std::chrono::steady_clock::duration time) { return std::chrono::duration<double>(time).count(); }

// Answers the time of the whole build, or nothing when it fails or its book is not the one expected.
std::optional<double> TimeBuild(const std::string& pgn_name, std::int64_t moves, int maxply, const Counts& counts,
                                BuildTimes* times = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  if (BuildBook({.book_name = "book", .pgn_name = pgn_name, .maxply = maxply}, times) != BuildOutcome::kBuilt) {
    return std::nullopt;
  }
  const double seconds = Seconds(std::chrono::steady_clock::now() - start);
  CloseBooks();
  const bool is_same = HasContent("book.bin", LayOutBook(counts));
  Print("builder: %" PRId64 " moves at %.0f a second; the book %s the one counted in memory\n", moves,
        static_cast<double>(moves) / seconds, is_same ? "equals" : "DIFFERS FROM");
  return is_same ? std::optional(seconds) : std::nullopt;
}

bool Measure(std::int64_t least_moves) {
  Counts counts;
  const std::int64_t moves = WriteGames("games.pgn", least_moves, counts);
  return TimeBuild("games.pgn", moves, kGamePlies, counts).has_value();
}

// A game as the builder will read it again.
struct SampleGame {
  std::string tags;
  FullPosition start;
  std::vector<Move> moves;
  std::string result_text;
  BookFlag result = kResultUnknown;
};

// As the builder reads the Result tag.
BookFlag ResultFlag(const std::string& result) {
  for (const auto& [text, flag] : kResults) {
    if (HasText(result, text)) return flag;
  }
  return kResultUnknown;
}

// The moves of each game up to the first that cannot be played; games without moves are left out.
std::vector<SampleGame> ReadSampleGames(const std::string& path) {
  File file(path, FileMode::kRead);
  PgnTags tags;
  PgnReader reader(file, tags);
  std::vector<SampleGame> games;
  std::optional<FullPosition> full;  // of the game being read, while its moves can be played
  bool is_in_moves = false;
  for (PgnToken token = reader.ReadPgnToken(); token.kind != PgnToken::kEnd; token = reader.ReadPgnToken()) {
    if (token.IsTag() || token.kind == PgnToken::kResult) {
      is_in_moves = false;
      continue;
    }
    if (!is_in_moves) {
      is_in_moves = true;
      const std::optional<GameStart> start = FindStartPosition(reader);
      full = start ? std::optional(start->full) : std::nullopt;
      if (!full) continue;
      const std::string fen = reader.fen() ? Format("[FEN \"%s\"]\n", reader.fen()->c_str()) : "";
      games.push_back(
          {Format("[Event \"%s\"]\n[Site \"%s\"]\n[Date \"%s\"]\n[Round \"%s\"]\n[White \"%s\"]\n"
                  "[Black \"%s\"]\n[Result \"%s\"]\n%s\n",
                  tags.pgn_event.c_str(), tags.pgn_site.c_str(), tags.pgn_date.c_str(), tags.pgn_round.c_str(),
                  tags.pgn_white.c_str(), tags.pgn_black.c_str(), tags.pgn_result.c_str(), fen.c_str()),
           *full,
           {},
           tags.pgn_result,
           ResultFlag(tags.pgn_result)});
    }
    if (!full) continue;
    if (const Move move = ParsePgnMove(*full, token.text)) {
      games.back().moves.push_back(move);
      *full = After(*full, move);
    } else if (IsMeantAsMove(token.text)) {
      full.reset();
    }
  }
  std::erase_if(games, [](const SampleGame& game) { return game.moves.empty(); });
  return games;
}

enum class Shape { kCommented, kBare };

// Answers the number of its moves.
std::int64_t WriteSampleGame(File& pgn, const SampleGame& game, Shape shape, Counts& counts) {
  constexpr std::size_t kLineWidth = 79;
  std::string text;
  std::string line;
  const auto add = [&](const std::string& word) {
    if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) text += std::exchange(line, {}) + "\n";
    line += (line.empty() ? "" : " ") + word;
  };
  FullPosition full = game.start;
  int ply = full.wtm == kWhite ? 0 : 1;
  for (const Move move : game.moves) {
    if (ply % 2 == 0 || &move == game.moves.data()) add(Format("%d.%s", ply / 2 + 1, ply % 2 == 0 ? "" : ".."));
    add(FormatSan(full, move));
    if (shape == Shape::kCommented)
      add(Format("{ %+.2f/%d %.1f }", (ply * 37 % 200 - 100) / 100.0, 8 + ply % 11, ply % 30 / 10.0));
    std::uint32_t& status = counts[BookKey(full, move)];
    status = (status + 1) | static_cast<std::uint32_t>(game.result) << kPlayedBits;
    full = After(full, move);
    ++ply;
  }
  add(game.result_text);
  pgn.Print("%s%s%s\n\n", game.tags.c_str(), text.c_str(), line.c_str());
  return std::ssize(game.moves);
}

constexpr std::pair<Shape, const char*> kShapes[] = {{Shape::kCommented, "commented"}, {Shape::kBare, "bare"}};

// Answers the number of moves written, or 0 after a fault.
std::int64_t WriteCollection(const std::string& path, const std::vector<SampleGame>& games, Shape shape,
                             std::int64_t least_bytes, Counts& counts) {
  File pgn(path, FileMode::kCreate);
  std::int64_t moves = 0;
  std::int64_t game_count = 0;
  std::int64_t bytes = 0;
  while (pgn && !games.empty() && bytes < least_bytes) {
    for (const SampleGame& game : games) moves += WriteSampleGame(pgn, game, shape, counts);
    game_count += std::ssize(games);
    bytes = static_cast<std::int64_t>(pgn.Size().value_or(least_bytes));
  }
  if (!pgn || !pgn.Close()) return 0;
  Print("%s: %" PRId64 " games, %" PRId64 " moves, %.1f MB\n", path.c_str(), game_count, moves,
        static_cast<double>(bytes) / 1e6);
  return moves;
}

bool MeasureShapes(const std::string& games_path, std::int64_t least_bytes) {
  constexpr int kMaxPly = 1000;  // every move counts
  const std::vector<SampleGame> games = ReadSampleGames(games_path);
  bool is_sound = !games.empty();
  for (const auto& [shape, name] : kShapes) {
    Counts counts;
    const std::string path = Format("%s.pgn", name);
    const std::int64_t moves = WriteCollection(path, games, shape, least_bytes, counts);
    BuildTimes times;
    const std::optional<double> seconds = moves > 0 ? TimeBuild(path, moves, kMaxPly, counts, &times) : std::nullopt;
    is_sound = is_sound && seconds;
    if (!seconds) continue;
    Print("%s: %.0f moves a second; read and parse %.3f s, sort %.3f s, merge and write %.3f s, in all %.3f s\n", name,
          static_cast<double>(moves) / *seconds, Seconds(times.read_and_parse), Seconds(times.sort),
          Seconds(times.merge_and_write), *seconds);
  }
  return is_sound;
}

// Works in a directory of its own, which it removes.
bool MeasureInTemporaryDirectory(const std::function<bool()>& measure) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / Format("pellik-builder-%u", std::random_device()());
  fs::create_directory(home);
  fs::current_path(home);
  const bool is_sound = measure();
  fs::current_path(home.parent_path());
  fs::remove_all(home);
  return is_sound;
}

bool MeasureInDirectory(const std::string& directory, const std::function<bool()>& measure) {
  std::error_code fault;
  std::filesystem::create_directories(directory, fault);
  std::filesystem::current_path(directory, fault);
  return !fault && measure();
}

}  // namespace
}  // namespace pellik

int main(int argc, char** argv) {
  using namespace pellik;
  constexpr double kDefaultMegabytes = 40;
  InitMagicAttacks();
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (!words.empty() && words[0] == "--games") {
    if (words.size() < 2) return 1;
    const std::string games = std::filesystem::absolute(words[1]).string();
    const double megabytes = words.size() > 2 ? ParseFraction(words[2]) : kDefaultMegabytes;
    const auto measure = [&] { return MeasureShapes(games, static_cast<std::int64_t>(megabytes * 1e6)); };
    return (words.size() > 3 ? MeasureInDirectory(words[3], measure) : MeasureInTemporaryDirectory(measure)) ? 0 : 1;
  }
  const std::int64_t moves = !words.empty() ? ParseInt64(words[0]) : kDefaultMoves;
  Counts counts;
  if (words.size() > 1) return WriteGames(words[1], moves, counts) > 0 ? 0 : 1;
  return MeasureInTemporaryDirectory([&] { return Measure(moves); }) ? 0 : 1;
}
