// The console's services over the EGA pixel screen of modes 8 and 9 (graphics.h): the
// text cells of the graphics modes, the palette and the ROM font. The drawing commands live
// in drawing.cpp and flood_fill.cpp.
#include <algorithm>

#include "console/console.h"
#include "console/pixel_args.h"

namespace kx {

namespace {

constexpr int kRomFontOffset = 0xFA6E;
// The ROM table holds codes 0 to 127; the 8 x 8 font's codes 128 to 255 are served from
// the bytes after it, so the whole font reads back as one table of 256 glyphs.
constexpr int kRomFontBytes = 256 * 8;
constexpr int kCellWidth = Graphics::kCellWidth;

}  // namespace

void Console::SetPixel(int x, int y, uint8_t colour) {
  if (graphics_.Set(x, y, colour)) MarkPixelRows(y, y);
}

void Console::GfxClear() {
  graphics_.Clear();
  MarkPixelRows(0, pixel_height() - 1);
  Charge(Cost::kPixel, int64_t{kPixelWidth} * pixel_height());
}

void Console::GfxDrawGlyph(int row, int column, uint8_t ch, uint8_t colour, bool exclusive_or) {
  if (row < 1 || row > rows() || column < 1 || column > columns()) return;
  const int height = cell_height();
  const int top = height * (row - 1);
  graphics_.DrawGlyph(top, kCellWidth * (column - 1), cell_font(), height, ch, colour,
                      exclusive_or);
  MarkPixelRows(top, top + height - 1);
}

// Moves character rows of pixels inside the window of cells (1-based, inclusive) and
// blanks the rows that come free with the colour. A count outside 1 to the window's
// height blanks the whole window.
void Console::GfxScroll(int top, int left, int bottom, int right, int lines, bool up,
                        uint8_t colour) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, rows());
  right = std::min(right, columns());
  if (top > bottom || left > right) return;
  const int h = cell_height();
  const int y0 = (top - 1) * h;
  const int y1 = bottom * h - 1;
  const int x0 = (left - 1) * kCellWidth;
  const int width = (right - left + 1) * kCellWidth;
  const int height = y1 - y0 + 1;
  const int shift = (lines < 1 || lines * h > height) ? height : lines * h;
  graphics_.Scroll(y0, y1, x0, width, shift, up, colour);
  MarkPixelRows(y0, y1);
  Charge(Cost::kPixel, int64_t{height} * width);
}

uint8_t Console::GfxCharAt(int row, int column) const {
  const int h = cell_height();
  return graphics_.CharAt(h * (row - 1), kCellWidth * (column - 1), cell_font(), h);
}

void Console::SetPaletteEntry(int16_t attribute, int16_t colour) {
  if (Traced("SetPaletteEntry")) Trace("SetPaletteEntry", {int{attribute}, int{colour}});
  const int colours = mode() == 8 ? 16 : 64;
  if (attribute < 0 || attribute > 15 || colour < 0 || colour >= colours) {
    IllegalFunctionCall(attribute < 0 || attribute > 15
                            ? Refusal("SetPaletteEntry", "attribute", attribute, Range(0, 15))
                            : Refusal("SetPaletteEntry", "colour", colour, Range(0, colours - 1)));
  }
  graphics_.SetPalette(attribute, static_cast<uint8_t>(colour));
  changes_.AddWhole();
  Charge(Cost::kPalette);
}

void Console::ResetPalette() {
  if (Traced("ResetPalette")) Trace("ResetPalette", {});
  graphics_.ResetPalette(mode());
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
