// Usage: builder_benchmark [MOVES [PGN_FILE]]
//
// Makes up random legal games of so many moves in all, times the building of a book from them in a temporary
// directory, and compares that book byte for byte with one counted in memory. Given a file name it only writes the
// games there, for measuring the memory or the instructions of the program itself.
#include <chrono>
#include <cinttypes>
#include <filesystem>
#include <map>
#include <random>

#include "book/book_files.h"
#include "book/builder.h"
#include "book/marks.h"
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

bool Measure(std::int64_t least_moves) {
  Counts counts;
  const std::int64_t moves = WriteGames("games.pgn", least_moves, counts);
  const auto start = std::chrono::steady_clock::now();
  if (BuildBook({.book_name = "book", .pgn_name = "games.pgn", .maxply = kGamePlies}) != BuildOutcome::kBuilt) {
    return false;
  }
  const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
  CloseBooks();

  const bool is_same = HasContent("book.bin", LayOutBook(counts));
  Print("builder: %" PRId64 " moves at %.0f a second; the book %s the one counted in memory\n", moves,
        static_cast<double>(moves) / time.count(), is_same ? "equals" : "DIFFERS FROM");
  return is_same;
}

bool MeasureInTemporaryDirectory(std::int64_t moves) {
  namespace fs = std::filesystem;
  const fs::path home = fs::temp_directory_path() / Format("pellik-builder-%u", std::random_device()());
  fs::create_directory(home);
  fs::current_path(home);
  const bool is_sound = Measure(moves);
  fs::current_path(home.parent_path());
  fs::remove_all(home);
  return is_sound;
}

}  // namespace
}  // namespace pellik

int main(int argc, char** argv) {
  using namespace pellik;
  InitMagicAttacks();
  const std::int64_t moves = argc > 1 ? ParseInt64(argv[1]) : kDefaultMoves;
  Counts counts;
  const bool is_done = argc > 2 ? WriteGames(argv[2], moves, counts) > 0 : MeasureInTemporaryDirectory(moves);
  return is_done ? 0 : 1;
}
