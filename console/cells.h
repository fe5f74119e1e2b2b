// A console's screen as a reader sees it: the text screen as cells and the pixel screen as
// colour attributes, read-only, from a `const Console&`. Rows and columns are counted from 0,
// as in video memory. Together with the console's changes() a view draws only what changed.
#pragma once

#include <cstdint>
#include <span>

#include "console.h"
#include "cp437.h"  // AppendUtf8 for a cell's character

namespace kx {

// One character cell of the text screen.
struct Cell {
  uint8_t code = ' ';          // code page 437
  char32_t character = U' ';   // the Unicode character of the code's glyph
  uint8_t fore = 7;            // colour number 0 to 15
  uint8_t back = 0;            // colour number 0 to 7
  bool blink = false;          // shown in the blink phase's on frames only
  bool operator==(const Cell&) const = default;
};

// The cell an attribute byte and a code make: the text mode's attribute is blink * 128 +
// background * 16 + foreground.
Cell CellOf(uint8_t code, uint8_t attribute);

// The text screen of the text mode (mode 0). The graphics modes have no cells: their text is
// drawn into the pixels; columns() and rows() are 0 there.
class TextCells {
 public:
  explicit TextCells(const Console& con) : con_(con) {}
  int columns() const { return con_.mode() == 0 ? con_.columns() : 0; }
  int rows() const { return con_.mode() == 0 ? con_.rows() : 0; }
  // The cell at row, column; outside the grid, std::out_of_range.
  Cell at(int row, int column) const;

 private:
  const Console& con_;
};

// The pixel screen of the graphics modes: 640 x 350 in mode 9, 640 x 200 in mode 8, each pixel
// an attribute 0 to 15 that the palette turns into a display colour. In the text mode it is
// empty (height 0): the text mode's picture comes from the cells and the font.
class PixelScreen {
 public:
  explicit PixelScreen(const Console& con) : con_(con) {}
  int width() const { return con_.mode() == 0 ? 0 : Console::kPixelWidth; }
  int height() const { return con_.mode() == 0 ? 0 : con_.pixel_height(); }
  // One pixel row's attributes; outside the screen, std::out_of_range.
  std::span<const uint8_t> row(int y) const;
  // The display colour number of an attribute: 0 to 63 in mode 9, 0 to 15 in mode 8.
  uint8_t colour(uint8_t attribute) const { return con_.palette()[attribute & 15]; }

 private:
  const Console& con_;
};

}  // namespace kx
