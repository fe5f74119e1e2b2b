// Character fonts: 256 glyphs of 8 pixels across, in code page 437 order.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kx {

struct Font {
  int height = 8;
  std::vector<uint8_t> rows;  // 256 * height bytes; bit 7 is the leftmost pixel

  // Rows outside the glyph, or glyphs a short table lacks, read as blank.
  uint8_t Row(int code, int row) const {
    if (row < 0 || row >= height) return 0;
    const auto at = static_cast<std::size_t>((code & 0xFF) * height + row);
    return at < rows.size() ? rows[at] : uint8_t{0};
  }
  // Every glyph of the code page present, each `expected_height` rows high.
  bool Complete(int expected_height) const {
    return height == expected_height && rows.size() >= static_cast<std::size_t>(256 * height);
  }
};

// A font file that cannot be read or used; what() names the file and the problem.
class FontFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The console's own fonts, in code page 437 order, shared read-only by every console of the
// process. Read from the console-data package's files (console_data_fonts.h) at the first
// call, once per process; a file that cannot be read throws FontFileError naming it and the
// package, and the next call tries again. A build with KX_BUILTIN_FONTS compiles them in
// instead (see docs/fonts.md for the licence that brings).
const Font& DefaultFont8();
const Font& DefaultFont14();

}  // namespace kx
