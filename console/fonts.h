// Character fonts: 256 glyphs of 8 pixels across, in code page 437 order.
#pragma once

#include <cstdint>
#include <vector>

namespace kx {

struct Font {
  int height = 8;
  std::vector<uint8_t> rows;  // 256 * height bytes; bit 7 is the leftmost pixel

  uint8_t Row(int code, int row) const {
    return rows[static_cast<std::size_t>((code & 0xFF) * height + row)];
  }
};

// The built-in fonts, compiled in from the console font package when the project is built.
const Font& BuiltinFont8();
const Font& BuiltinFont14();

}  // namespace kx
