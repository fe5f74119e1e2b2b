// The variable-length LZW coding of GIF image data, packed in sub-blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kx {

class GifLzw {
 public:
  // Appends the minimum code size byte, the data sub-blocks and the block terminator for
  // pixels whose values are below 2^min_code_size (2 to 8).
  void Encode(const std::vector<uint8_t>& pixels, int min_code_size, std::string& out);

 private:
  void Put(int code);
  void Reset();

  int min_size_ = 0;
  int size_ = 0;
  int next_ = 0;
  int alphabet_ = 0;
  std::vector<uint16_t> table_;  // (prefix code, pixel) -> code, 0 for none
  uint32_t bits_ = 0;
  int bit_count_ = 0;
  std::string block_;
  std::string* out_ = nullptr;
};

}  // namespace kx
