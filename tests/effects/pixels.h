// Pixel-screen helpers for the routines that draw in the graphics modes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"

namespace kx::test {

// Checks that the character cell shows ch in fore on back, pixel for pixel, by the font of
// the current grid.
inline ::testing::AssertionResult CellShows(const Console& con, int row, int column, uint8_t ch,
                                            int fore, int back) {
  const Font& font = con.cell_font();
  const int height = con.cell_height();
  for (int line = 0; line < height; ++line) {
    const uint8_t bits = font.Row(ch, line);
    for (int bit = 0; bit < 8; ++bit) {
      const int x = (column - 1) * 8 + bit;
      const int y = (row - 1) * height + line;
      const int expected = (bits >> (7 - bit)) & 1 ? fore : back;
      if (con.pixel(x, y) != expected) {
        return ::testing::AssertionFailure()
               << "cell " << row << "," << column << " pixel " << x << "," << y << " is "
               << int{con.pixel(x, y)} << ", expected " << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult RowShows(const Console& con, int row, int column,
                                           const std::string& text, int fore, int back) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto result = CellShows(con, row, column + static_cast<int>(i), static_cast<uint8_t>(text[i]),
                            fore, back);
    if (!result) return result;
  }
  return ::testing::AssertionSuccess();
}

// Pixels in the rectangle (inclusive) that do not hold the colour.
inline int CountOther(const Console& con, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += con.pixel(x, y) != colour;
  }
  return count;
}

// Pixels of the whole screen outside the rectangle (inclusive) that do not hold the colour.
inline int CountOtherOutside(const Console& con, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = 0; y < con.pixel_height(); ++y) {
    for (int x = 0; x < Console::kPixelWidth; ++x) {
      const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
      count += !inside && con.pixel(x, y) != colour;
    }
  }
  return count;
}

}  // namespace kx::test
