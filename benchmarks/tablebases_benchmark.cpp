// Times a probe that finds its block in the cache, and the decoding of a compressed file.
//
//   tablebases_benchmark probe DIRECTORY TABLE [ROUNDS]
//   tablebases_benchmark decode FILE [ROUNDS]
//
// To count instructions instead, run it under callgrind with --toggle-collect='*MeasuredRounds*' and divide by the
// number of probes or bytes that it prints.

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>
#include <vector>

#include "tablebases/block_decoder.h"
#include "tablebases/catalogue.h"
#include "tablebases/tablebases.h"

namespace pellik::tablebases {
namespace {

// This is the number of positions tried, not the number probed, since those without a value are
// dropped. The cache gives each of them 16777216 / 1000, about 16777 bytes.
constexpr std::size_t kPositions = 1000;
constexpr std::size_t kCacheBytes = 16 << 20;  // more than a block for each position

// `round` answers how many units of work it has done.
template <typename Round>
[[gnu::noinline]] void MeasuredRounds(int rounds, const char* unit, Round round) {
  // The time is divided by the units that the rounds report, not by the rounds, so rounds of
  // different sizes can be compared.
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t units = 0;
  for (int done = 0; done < rounds; ++done) units += round();
  const std::chrono::duration<double, std::nano> time = std::chrono::steady_clock::now() - start;
  std::printf("%" PRIu64 " %s, %.2f ns each\n", units, unit, time.count() / static_cast<double>(units));
}

// Nothing here checks that the position is legal. TimeProbes drops those for which the probe has
// no value.
Query RandomPosition(const MaterialCounts& material, std::mt19937& random) {
  SquareSet taken = 0;
  // A random square that is taken or not allowed adds an empty set, and one drawn twice adds
  // nothing, so the loop draws again until there are enough men.
  const auto place = [&](int men, SquareSet allowed) {
    SquareSet squares = 0;
    while (std::popcount(squares) < men) squares |= Only(random() % kSquares) & allowed & ~taken;
    taken |= squares;
    return squares;
  };
  // Braces evaluate from left to right, so the draws come in a fixed order, with the king last.
  // Every man is added to `taken`, which both sides share.
  const auto place_side = [&](const KindCounts& men) {
    constexpr SquareSet kAll = ~SquareSet{0};
    return Men{place(men[kPawn], kPawnRanks), place(men[kKnight], kAll), place(men[kBishop], kAll),
               place(men[kRook], kAll),       place(men[kQueen], kAll),  std::countr_zero(place(1, kAll))};
  };
  return {place_side(material[kTableWhite]), place_side(material[kTableBlack]), random() % 2 == 0, no_ep_square};
}

bool HasValue(const Query& query) { return ProbeTablebases(query) != tb_unavailable; }

bool TimeProbes(const char* directory, std::string_view name, int rounds) {
  const auto table = std::ranges::find(tablebase_catalogue, name, &TablebaseDescriptor::name);
  if (table == tablebase_catalogue.end()) return false;
  std::vector<std::byte> cache(kCacheBytes);
  InitTablebases(directory);
  SetTablebaseCache(cache);

  // The default seed gives the same sequence in each run, so runs can be compared.
  std::mt19937 random;
  std::vector<Query> positions;
  for (std::size_t tries = 0; tries < kPositions; ++tries) {
    const Query query = RandomPosition(ParseTableNameCounts(name), random);
    // This first probe also brings the position's block into the cache before the clock starts.
    if (HasValue(query)) positions.push_back(query);
  }
  // Without positions there would be no units to divide the time by.
  if (positions.empty()) return false;
  MeasuredRounds(rounds, "probes", [&] { return std::ranges::count_if(positions, HasValue); });
  return true;
}

bool TimeDecoding(const char* path, int rounds) {
  File file(path, FileMode::kRead);
  std::unique_ptr<const CompressedTable> table;
  if (!file || Failed(LoadCompressedTableHeader(table, file)) || table->block_size != kBlockSize) return false;
  std::vector<BlockDecoder> blocks(table->block_count);
  // All blocks are read beforehand, so that the rounds time the decoding and not the file.
  for (std::uint32_t block = 0; block < table->block_count; ++block) {
    if (Failed(ReadCompressedBlock(blocks[block], *table, file, block))) return false;
  }
  std::array<std::byte, kSlotSize> slot;
  MeasuredRounds(rounds, "bytes", [&] {
    std::uint64_t bytes = 0;
    // The units are decoded bytes, not compressed ones. A block that fails adds none.
    for (const BlockDecoder& block : blocks) bytes += Failed(DecodeBlock(block, *table, slot)) ? 0 : block.plain_size;
    return bytes;
  });
  return true;
}

bool Run(std::span<char*> words) {
  // The mode is word 0, so the rounds are word 3 of a probe and word 2 of a decode, or 100 when
  // left out.
  const auto rounds_at = [&](std::size_t word) { return word < words.size() ? std::atoi(words[word]) : 100; };
  const std::string_view mode = words.empty() ? "" : words[0];
  if (mode == "probe" && words.size() >= 3) return TimeProbes(words[1], words[2], rounds_at(3));
  return mode == "decode" && words.size() >= 2 && TimeDecoding(words[1], rounds_at(2));
}

}  // namespace
}  // namespace pellik::tablebases

int main(int argc, char* argv[]) {
  if (pellik::tablebases::Run(std::span(argv, argc).subspan(1))) return 0;
  std::puts("usage:  tablebases_benchmark probe DIRECTORY TABLE [ROUNDS] | decode FILE [ROUNDS], with a sound table");
  return 1;
}
