#include "record/lzw.h"

#include <algorithm>

namespace kx {

namespace {

constexpr int kMaxCodes = 4096;

}  // namespace

void GifLzw::Reset() {
  std::fill(table_.begin(), table_.end(), 0);
  size_ = min_size_ + 1;
  next_ = (1 << min_size_) + 2;
}

void GifLzw::Put(int code) {
  bits_ |= static_cast<uint32_t>(code) << bit_count_;
  bit_count_ += size_;
  while (bit_count_ >= 8) {
    block_ += static_cast<char>(bits_ & 0xFF);
    bits_ >>= 8;
    bit_count_ -= 8;
    if (block_.size() == 255) {
      *out_ += static_cast<char>(255);
      *out_ += block_;
      block_.clear();
    }
  }
}

// The decoder widens its codes when its table reaches a power of two, one entry behind the
// encoder; so the encoder widens when the code it has just assigned is that power of two.
void GifLzw::Encode(const std::vector<uint8_t>& pixels, int min_code_size, std::string& out) {
  out_ = &out;
  min_size_ = min_code_size;
  alphabet_ = 1 << min_code_size;
  table_.assign(static_cast<std::size_t>(kMaxCodes) * alphabet_, 0);
  bits_ = 0;
  bit_count_ = 0;
  block_.clear();
  out += static_cast<char>(min_code_size);
  const int clear = 1 << min_code_size;
  Reset();
  Put(clear);
  if (!pixels.empty()) {
    int current = pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
      const int pixel = pixels[i];
      uint16_t& entry = table_[static_cast<std::size_t>(current) * alphabet_ + pixel];
      if (entry != 0) {
        current = entry;
        continue;
      }
      Put(current);
      const int assigned = next_++;
      entry = static_cast<uint16_t>(assigned);
      if (assigned == (1 << size_) && size_ < 12) ++size_;
      if (next_ >= kMaxCodes - 1) {
        Put(clear);
        Reset();
      }
      current = pixel;
    }
    Put(current);
    // The decoder makes its entry for the last code too, and widens as that fills its table
    // to a power of two: the end code comes at the width it then reads.
    if (next_ == (1 << size_) && size_ < 12) ++size_;
  }
  Put(clear + 1);
  if (bit_count_ > 0) block_ += static_cast<char>(bits_ & 0xFF);
  if (!block_.empty()) {
    *out_ += static_cast<char>(block_.size());
    *out_ += block_;
  }
  out += '\0';
}

}  // namespace kx
