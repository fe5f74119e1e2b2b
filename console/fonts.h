// Character fonts: 256 glyphs of 8 pixels across, in code page 437 order.
#pragma once

#include <cstdint>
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

// The built-in fonts, compiled in from the console font package when the project is built.
const Font& BuiltinFont8();
const Font& BuiltinFont14();

}  // namespace kx
