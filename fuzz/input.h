// Reads typed values from a fuzzer's bytes; past the end every value is zero or empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace kx::fuzz {

class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int16_t I16() {
    const uint16_t low = Byte();
    return static_cast<int16_t>(static_cast<uint16_t>(low | Byte() << 8));
  }
  int32_t I32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t{Byte()} << (8 * i);
    return static_cast<int32_t>(value);
  }
  // Small values most of the time, any bit pattern (NaN and infinities too) sometimes.
  float F32() {
    const uint8_t kind = Byte();
    if (kind < 200) return static_cast<float>(kind % 50) / 20.0f;
    const uint32_t bits = static_cast<uint32_t>(I32());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // One of the codes the routines know, or a few raw bytes.
  std::string Text() {
    static const char* const kCodes[] = {"",   "T", "G", "H",  "V",  "L",  "R",  "U",  "D",  "N",
                                         "Y",  "S", "B", "A",  "M",  "F",  "C",  "NE", "SE", "NW",
                                         "SW", "I", "O", "FC", "FL", "SC", "SL", "E"};
    const uint8_t kind = Byte();
    constexpr std::size_t kCount = sizeof kCodes / sizeof kCodes[0];
    if (kind < kCount * 4) return kCodes[kind % kCount];
    std::string text;
    const std::size_t length = Byte() % 48;
    for (std::size_t i = 0; i < length && !empty(); ++i) text += static_cast<char>(Byte());
    return text;
  }
  // The rest of the bytes.
  std::string Rest() {
    std::string rest(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
    at_ = size_;
    return rest;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace kx::fuzz
