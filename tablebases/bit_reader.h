// The bit streams of a compressed file, most significant bit first.
//
// A reader never leaves its bytes: past their end it yields zeros, and HasOverrun tells afterwards. That keeps the test
// for damage out of the decoder's inner loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pellik::tablebases {

inline std::uint32_t ReadBigEndian32(const std::byte* bytes) {
  const auto at = [bytes](int index) { return std::to_integer<std::uint32_t>(bytes[index]); };
  return at(0) << 24 | at(1) << 16 | at(2) << 8 | at(3);
}

class BitReader {
 public:
  explicit BitReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  // Makes sure of 32 bits for Peek and Skip.
  void Refill() {
    if (count_ >= 32) return;
    const std::uint32_t word = next_ + 4 <= bytes_.size() ? ReadBigEndian32(&bytes_[next_]) : LastWord();
    window_ |= std::uint64_t{word} << (32 - count_);
    count_ += 32;
    next_ += 4;
  }

  // At least one bit.
  std::uint32_t Peek(int bits) const { return static_cast<std::uint32_t>(window_ >> (64 - bits)); }

  void Skip(int bits) {
    window_ <<= bits;
    count_ -= bits;
  }

  // From 0 to 32 bits.
  std::uint32_t Take(int bits) {
    Refill();
    const std::uint32_t value = bits == 0 ? 0 : Peek(bits);
    Skip(bits);
    return value;
  }

  bool HasOverrun() const { return 8 * next_ - count_ > 8 * bytes_.size(); }

 private:
  std::uint32_t LastWord() const {
    std::uint32_t word = 0;
    for (std::size_t index = next_; index < next_ + 4; ++index) {
      word = word << 8 | (index < bytes_.size() ? std::to_integer<std::uint32_t>(bytes_[index]) : 0);
    }
    return word;
  }

  std::span<const std::byte> bytes_;
  std::size_t next_ = 0;
  std::uint64_t window_ = 0;  // the next bit is the highest
  int count_ = 0;             // of bits in the window
};

}  // namespace pellik::tablebases
