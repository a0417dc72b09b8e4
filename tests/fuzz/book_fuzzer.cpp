// Whatever a book file holds, the choice is a legal move or none, and learning changes nothing but learn values.
//
// No fuzzer would find the right index word or a 64-bit key, so the input is only the part of the file that matters:
// eight bytes of options, the index word of the initial position, and its cluster. An entry whose first byte is below
// the number of legal moves gets the key of that move.
#include <cstdlib>

#include "book/book_files.h"
#include "book/choice.h"
#include "book/learning.h"
#include "engine/moves/generate.h"
#include "engine/search/think.h"
#include "engine/state/options.h"
#include "tests/support/scratch_directory.h"

namespace pellik {
namespace {

constexpr std::size_t kOptionBytes = 8;
constexpr std::size_t kFirstEntry = kBookIndexSize + kBookWordSize;

void SetOptions(std::string_view bytes) {
  const auto number = [&](int place) { return static_cast<std::int8_t>(bytes[place]); };
  const auto weight = [&](int place) { return static_cast<float>(number(place) * number(place) * number(place)); };
  book_options = {.book_width = number(0),
                  .book_random = number(1) & 1,
                  .book_trigger = number(2),
                  .accept_mask = number(3),
                  .book_weight_freq = weight(4),
                  .book_weight_learn = weight(5),
                  .book_weight_eval = weight(6),
                  .show_book = (number(1) & 2) != 0};
  search_options = {.search_depth = 1, .tournament_mode = (number(7) & 1) != 0};
  shared.puzzling = (number(7) & 2) != 0;
  books.active_books_file = (number(7) & 4) != 0 ? books.book_file : nullptr;
}

std::string MakeImage(const FullPosition& root, std::string_view bytes) {
  std::string image(kBookIndexSize, '\xFF');
  image.replace(ClusterNumber(root.position.hash_key) * kBookWordSize, kBookWordSize, bytes.substr(0, kBookWordSize));
  image += bytes.substr(kBookWordSize);
  const MoveList legal = GenLegalMoves(root);
  for (std::size_t place = kFirstEntry; place + kBookEntrySize <= image.size(); place += kBookEntrySize) {
    const std::size_t number = static_cast<std::uint8_t>(image[place]);
    if (number >= legal.count) continue;
    const Key key = BookKey(root, legal.moves[number]);
    for (int byte = 0; byte < 8; ++byte) image[place + byte] = static_cast<char>(key >> 8 * byte);
  }
  return image;
}

void PlayAndLearn(const FullPosition& root) {
  SearchTree& tree = RootTree();
  tree.position = root.position;
  tree.ply_state[0] = tree.ply_state[kRootPly] = root.state;
  shared.moves_out_of_book = 0;
  if (!ChooseBookMove(tree, root.wtm, false)) return;
  if (!IsLegalMove(root, tree.best_line[kRootPly].FirstMove())) std::abort();

  ForgetBookMoves();
  RecordBookMove();
  learn_options = {};
  shared.moves_out_of_book = 2;
  LearnFromResult(-kWinLearnValue);
}

std::vector<BookEntry> ReadWithoutLearnValues(const FullPosition& root) {
  Cluster cluster = books.book_file->ReadCluster(ClusterNumber(root.position.hash_key));
  for (BookEntry& entry : cluster.entries) entry.learn = 0;
  return cluster.entries;
}

}  // namespace
}  // namespace pellik

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pellik;
  static const ScratchDirectory home;
  if (shared.tree_blocks[0] == nullptr) InitializeEngine();
  if (size < kOptionBytes + kBookWordSize) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const FullPosition root = InitialPosition();

  const std::string image = MakeImage(root, bytes.substr(kOptionBytes));
  home.Write("book.bin", image);
  books.book_file = std::make_shared<BookFile>(home.Path("book.bin"), FileMode::kUpdate);
  SetOptions(bytes);
  const std::vector<BookEntry> entries = ReadWithoutLearnValues(root);
  PlayAndLearn(root);
  if (ReadWithoutLearnValues(root) != entries || home.Read("book.bin").size() != image.size()) std::abort();
  CloseBooks();
  return 0;
}
