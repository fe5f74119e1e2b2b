// The EGA pixel screen of modes 8 and 9: pixels, text cells drawn from the fonts, the
// palette and the ROM font. The drawing commands live in drawing.cpp and flood_fill.cpp.
#include <algorithm>

#include "console/console.h"
#include "console/pixel_args.h"

namespace kx {

namespace {

constexpr int kCellWidth = 8;
constexpr int kRomFontOffset = 0xFA6E;
// The ROM table holds codes 0 to 127; the 8 x 8 font's codes 128 to 255 are served from
// the bytes after it, so the whole font reads back as one table of 256 glyphs.
constexpr int kRomFontBytes = 256 * 8;
constexpr std::array<int, 16> kAttributes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace

void Console::ResetPaletteForMode() {
  static constexpr std::array<uint8_t, 16> kMode9 = {0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) {
    palette_[static_cast<std::size_t>(i)] =
        mode_ == 8 ? static_cast<uint8_t>(i) : kMode9[static_cast<std::size_t>(i)];
  }
}

// Off-screen pixels are dropped, so the drawing commands need not clip.
void Console::SetPixel(int x, int y, uint8_t colour) {
  if (x < 0 || x >= kPixelWidth || y < 0 || y >= pixel_height()) return;
  pixels_[static_cast<std::size_t>(y * kPixelWidth + x)] = colour;
  MarkPixelRows(y, y);
}

void Console::GfxClear() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  MarkPixelRows(0, pixel_height() - 1);
  Charge(Cost::kPixel, int64_t{kPixelWidth} * pixel_height());
}

void Console::GfxDrawGlyph(int row, int column, uint8_t ch, uint8_t colour, bool exclusive_or) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
  const Font& font = cell_font();
  const int height = cell_height();
  const int top = height * (row - 1);
  uint8_t* line = &pixels_[static_cast<std::size_t>(top * kPixelWidth + kCellWidth * (column - 1))];
  for (int k = 0; k < height; ++k, line += kPixelWidth) {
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
  MarkPixelRows(top, top + height - 1);
}

// Moves character rows of pixels inside the window of cells (1-based, inclusive) and
// blanks the rows that come free with the colour. A count outside 1 to the window's
// height blanks the whole window.
void Console::GfxScroll(int top, int left, int bottom, int right, int lines, bool up,
                        uint8_t colour) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, rows_);
  right = std::min(right, columns_);
  if (top > bottom || left > right) return;
  const int h = cell_height();
  const int y0 = (top - 1) * h;
  const int y1 = bottom * h - 1;
  const auto x0 = static_cast<std::ptrdiff_t>((left - 1) * kCellWidth);
  const auto width = static_cast<std::ptrdiff_t>((right - left + 1) * kCellWidth);
  const int height = y1 - y0 + 1;
  const int shift = (lines < 1 || lines * h > height) ? height : lines * h;
  for (int i = 0; i < height; ++i) {
    const int y = up ? y0 + i : y1 - i;
    const int source = up ? y + shift : y - shift;
    auto to = pixels_.begin() + y * kPixelWidth + x0;
    if (source < y0 || source > y1) {
      std::fill(to, to + width, colour);
    } else {
      auto from = pixels_.begin() + source * kPixelWidth + x0;
      std::copy(from, from + width, to);
    }
  }
  MarkPixelRows(y0, y1);
  Charge(Cost::kPixel, int64_t{height} * width);
}

namespace {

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

// A cell reads as the code whose glyph has exactly its pattern of set pixels; a blank cell
// reads as a space and a pattern no glyph has as 0. Set means not attribute 0, except in a
// cell of two other colours (text on a painted background), where either colour may be the
// glyph's: the one with fewer pixels is tried first, then the other.
uint8_t Console::GfxCharAt(int row, int column) const {
  const int h = cell_height();
  const auto first =
      static_cast<std::size_t>(h * (row - 1) * kPixelWidth + kCellWidth * (column - 1));
  auto at = [&](int k, int i) {
    return pixels_[first + static_cast<std::size_t>(k * kPixelWidth + i)];
  };
  std::array<int, 16> count{};
  for (int k = 0; k < h; ++k) {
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
    for (int k = 0; k < h; ++k) {
      for (int i = 0; i < kCellWidth; ++i) {
        const uint8_t p = at(k, i);
        if (ink < 0 ? p != 0 : p == ink)
          rows[static_cast<std::size_t>(k)] |= static_cast<uint8_t>(0x80 >> i);
      }
    }
    return rows;
  };
  const CellPattern rows = pattern(inks[0]);
  if (std::all_of(rows.begin(), rows.begin() + h, [](uint8_t b) { return b == 0; })) return ' ';
  const uint8_t code = GlyphWithPattern(cell_font(), h, rows);
  if (code != 0 || inks[1] < 0) return code;
  return GlyphWithPattern(cell_font(), h, pattern(inks[1]));
}

void Console::SetPaletteEntry(int16_t attribute, int16_t colour) {
  if (Traced("SetPaletteEntry")) Trace("SetPaletteEntry", {int{attribute}, int{colour}});
  const int colours = mode_ == 8 ? 16 : 64;
  if (attribute < 0 || attribute > 15 || colour < 0 || colour >= colours) {
    IllegalFunctionCall(attribute < 0 || attribute > 15
                            ? Refusal("SetPaletteEntry", "attribute", attribute, Range(0, 15))
                            : Refusal("SetPaletteEntry", "colour", colour, Range(0, colours - 1)));
  }
  palette_[static_cast<std::size_t>(attribute)] = static_cast<uint8_t>(colour);
  changes_.AddWhole();
  Charge(Cost::kPalette);
}

void Console::ResetPalette() {
  if (Traced("ResetPalette")) Trace("ResetPalette", {});
  ResetPaletteForMode();
  changes_.AddWhole();
  Charge(Cost::kPalette, 16);
}

// The ROM is addressed in 16 bits from F000:0000, so the offset wraps at 65536; bytes
// outside the font's table read as 0.
int16_t Console::RomFontRow(int16_t code, int16_t row) {
  const int offset = (kRomFontOffset + 8 * int{code} + int{row}) & 0xFFFF;
  const int at = (offset - kRomFontOffset) & 0xFFFF;
  const int value = at < kRomFontBytes ? font8().Row(at / 8, at % 8) : 0;
  if (Traced("RomFontRow")) Trace("RomFontRow", {int{code}, int{row}}, value);
  Charge(Cost::kVideoByte);
  return static_cast<int16_t>(value);
}

}  // namespace kx
