#include "console/graphics.h"

#include <algorithm>

namespace kx {

namespace {

constexpr std::array<int, 16> kAttributes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

using CellPattern = std::array<uint8_t, 32>;  // one byte per pixel row, bit 7 leftmost

// The first code whose glyph has exactly this pattern of set pixels, else 0.
uint8_t GlyphWithPattern(const Font& font, int height, const CellPattern& rows) {
  for (int code = 1; code < 256; ++code) {
    int k = 0;
    while (k < height && font.Row(code, k) == rows[static_cast<std::size_t>(k)]) ++k;
    if (k == height) return static_cast<uint8_t>(code);
  }
  return 0;
}

}  // namespace

void Graphics::SetUp(int mode) {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  height_ = mode == 8 ? 200 : kMaxHeight;
  ResetPalette(mode);
}

void Graphics::ResetPalette(int mode) {
  static constexpr std::array<uint8_t, 16> kMode9 = {0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) {
    palette_[static_cast<std::size_t>(i)] =
        mode == 8 ? static_cast<uint8_t>(i) : kMode9[static_cast<std::size_t>(i)];
  }
}

void Graphics::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
}

void Graphics::DrawGlyph(int top, int left, const Font& font, int height, uint8_t ch,
                         uint8_t colour, bool exclusive_or) {
  uint8_t* line = &pixels_[Index(left, top)];
  for (int k = 0; k < height; ++k, line += kWidth) {
    const uint8_t bits = font.Row(ch, k);
    for (int i = 0; i < kCellWidth; ++i) {
      const bool set = (bits & (0x80 >> i)) != 0;
      if (exclusive_or) {
        if (set) line[i] = static_cast<uint8_t>((line[i] ^ colour) & 0x0F);
      } else {
        line[i] = set ? colour : uint8_t{0};
      }
    }
  }
}

void Graphics::Scroll(int y0, int y1, int x0, int width, int shift, bool up, uint8_t colour) {
  const int height = y1 - y0 + 1;
  for (int i = 0; i < height; ++i) {
    const int y = up ? y0 + i : y1 - i;
    const int source = up ? y + shift : y - shift;
    auto to = pixels_.begin() + y * kWidth + x0;
    if (source < y0 || source > y1) {
      std::fill(to, to + width, colour);
    } else {
      auto from = pixels_.begin() + source * kWidth + x0;
      std::copy(from, from + width, to);
    }
  }
}

// A cell reads as the code whose glyph has exactly its pattern of set pixels; a blank cell
// reads as a space and a pattern no glyph has as 0. Set means not attribute 0, except in a
// cell of two other colours (text on a painted background), where either colour may be the
// glyph's: the one with fewer pixels is tried first, then the other.
uint8_t Graphics::CharAt(int top, int left, const Font& font, int height) const {
  const std::size_t first = Index(left, top);
  auto at = [&](int k, int i) { return pixels_[first + static_cast<std::size_t>(k * kWidth + i)]; };
  std::array<int, 16> count{};
  for (int k = 0; k < height; ++k) {
    for (int i = 0; i < kCellWidth; ++i) ++count[at(k, i) & 0x0F];
  }
  std::array<int, 2> inks = {-1, -1};  // -1: any colour but 0
  if (count[0] == 0 && std::count(count.begin(), count.end(), 0) == 14) {
    std::array<int, 2> two{};
    std::copy_if(kAttributes.begin(), kAttributes.end(), two.begin(),
                 [&](int c) { return count[static_cast<std::size_t>(c)] != 0; });
    if (count[static_cast<std::size_t>(two[0])] > count[static_cast<std::size_t>(two[1])]) {
      std::swap(two[0], two[1]);
    }
    inks = two;
  }
  const auto pattern = [&](int ink) {
    CellPattern rows{};
    for (int k = 0; k < height; ++k) {
      for (int i = 0; i < kCellWidth; ++i) {
        const uint8_t p = at(k, i);
        if (ink < 0 ? p != 0 : p == ink)
          rows[static_cast<std::size_t>(k)] |= static_cast<uint8_t>(0x80 >> i);
      }
    }
    return rows;
  };
  const CellPattern rows = pattern(inks[0]);
  if (std::all_of(rows.begin(), rows.begin() + height, [](uint8_t b) { return b == 0; }))
    return ' ';
  const uint8_t code = GlyphWithPattern(font, height, rows);
  if (code != 0 || inks[1] < 0) return code;
  return GlyphWithPattern(font, height, pattern(inks[1]));
}

}  // namespace kx
