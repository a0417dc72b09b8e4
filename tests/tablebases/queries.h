// Positions for the tests of the tablebases, and a cache to probe them through.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "tablebases/catalogue.h"
#include "tablebases/tablebases.h"

namespace pellik::tablebases {

inline const std::string kPlainTables = PELLIK_SOURCE_DIR "/tests/fixtures/tables/plain";
inline const std::string kCompressedTables = PELLIK_SOURCE_DIR "/tests/fixtures/tables/compressed";

constexpr int WinIn(int moves) { return 32767 - moves; }
constexpr int LossIn(int moves) { return moves - 32766; }

inline void PutMan(Query& query, char letter, int square) {
  Men& side = std::isupper(letter) != 0 ? query.white : query.black;
  const std::uint64_t bit = std::uint64_t{1} << square;
  switch (std::tolower(letter)) {
    case 'p': side.pawns |= bit; break;
    case 'n': side.knights |= bit; break;
    case 'b': side.bishops |= bit; break;
    case 'r': side.rooks |= bit; break;
    case 'q': side.queens |= bit; break;
    default: side.king = square;
  }
}

// As "w Ke1 Ph2 ke8 pg4 h3": the side to move, the men with white's in capitals, and any en-passant square.
inline Query QueryOf(const std::string& text) {
  Query query = {{}, {}, text[0] == 'w', no_ep_square};
  std::istringstream words(text.substr(1));
  for (std::string word; words >> word;) {
    const int square = 8 * (word.back() - '1') + (word[word.size() - 2] - 'a');
    if (word.size() == 2) query.ep_square = square;
    if (word.size() == 3) PutMan(query, word[0], square);
  }
  return query;
}

inline int Probe(const std::string& text) { return ProbeTablebases(QueryOf(text)); }

inline TableHalf HalfOf(std::string_view name, TableSide side) {
  const auto table = std::ranges::find(tablebase_catalogue, name, &TablebaseDescriptor::name);
  return {static_cast<int>(table - tablebase_catalogue.begin()), side};
}

// Installed for as long as it lives.
class Cache {
 public:
  explicit Cache(std::size_t blocks = 126) : buffer_(blocks * 8284) { SetTablebaseCache(buffer_); }
  ~Cache() { SetTablebaseCache({}); }

 private:
  std::vector<std::byte> buffer_;
};

}  // namespace pellik::tablebases
