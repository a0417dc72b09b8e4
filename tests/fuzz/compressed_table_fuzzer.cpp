// Takes its input for a compressed table file: loads the table section and decodes the blocks.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/file.h"
#include "tablebases/block_decoder.h"
#include "tablebases/compressed_table.h"

namespace pellik::tablebases {
namespace {

constexpr std::size_t kSectionSizeOffset = 64;
constexpr std::size_t kSmallestSection = 84;
// Bounds the work for one input, whatever block count its header claims.
constexpr std::uint32_t kMaxBlocksDecoded = 40;

// Without this hardly any mutation of the section would get past the CRC.
void RepairCrc(std::span<std::byte> bytes) {
  // Also keeps the read of the size field, bytes 64 to 67, inside the input.
  if (bytes.size() < kSmallestSection) return;
  const std::size_t section_size = ReadBigEndian32(&bytes[kSectionSizeOffset]);
  if (section_size < kSmallestSection || section_size > bytes.size()) return;
  const std::uint32_t crc = ComputeSectionCrc(bytes.first(section_size - 4));
  // Stores the CRC big-endian in the last four bytes of the section, which the sum itself leaves
  // out.
  for (int byte = 0; byte < 4; ++byte) bytes[section_size - 1 - byte] = static_cast<std::byte>(crc >> 8 * byte);
}

void ReadWholeTable(File& file) {
  std::unique_ptr<const CompressedTable> table;
  if (Failed(LoadCompressedTableHeader(table, file)) || table->block_size != kBlockSize) return;
  std::array<std::byte, kSlotSize> slot;
  // Goes one past the last block on purpose: with a count of 3 it asks for blocks 0 to 3. A block
  // that fails is skipped, so that later ones are still tried.
  for (std::uint32_t block = 0; block <= table->block_count && block < kMaxBlocksDecoded; ++block) {
    BlockDecoder decoder;
    if (Failed(ReadCompressedBlock(decoder, *table, file, block))) continue;
    static_cast<void>(DecodeBlock(decoder, *table, slot));
  }
}

void Fuzz(std::span<const std::byte> input) {
  // Chosen once per process; the random number keeps fuzzers running side by side off each other's
  // file.
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("pellik-fuzz-" + std::to_string(std::random_device()()))).string();
  std::vector<std::byte> bytes(input.begin(), input.end());
  RepairCrc(bytes);
  // The file is closed at the end of this statement, before its removal. Without the removal,
  // kCreateNew would find the path taken on the next input.
  if (File file(path, FileMode::kCreateNew); file && file.Write(bytes) && file.Seek(0)) ReadWholeTable(file);
  RemoveFile(path);
}

}  // namespace
}  // namespace pellik::tablebases

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pellik::tablebases::Fuzz(std::as_bytes(std::span(data, size)));
  return 0;
}
