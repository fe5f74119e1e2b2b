/*
 * Reads the console's video memory as cells and its pixel buffer as rows, checking positions
 * before any access. Both views take their bounds from the console's mode, so a position in the
 * view that does not apply throws.
 */
#include "console/cells.h"

#include <stdexcept>
#include <string>

#include "console/cp437.h"

namespace kx {

Cell CellOf(uint8_t code, uint8_t attribute) {
  // For example 0x9E gives foreground 14, background 1 and blink on.
  return {.code = code,
          .character = Cp437ToUnicode(code),
          .fore = static_cast<uint8_t>(attribute & 15),
          .back = static_cast<uint8_t>((attribute >> 4) & 7),
          .blink = (attribute & 0x80) != 0};
}

Cell TextCells::at(int row, int column) const {
  if (row < 0 || row >= rows() || column < 0 || column >= columns()) {
    throw std::out_of_range("no cell at row " + std::to_string(row) + ", column " +
                            std::to_string(column) + " of " + std::to_string(columns()) + " x " +
                            std::to_string(rows()));
  }
  // Two bytes a cell, code first: row 1, column 2 of 80 columns starts at 164.
  const int offset = (row * con_.columns() + column) * 2;
  return CellOf(con_.video(offset), con_.video(offset + 1));
}

std::span<const uint8_t> PixelScreen::row(int y) const {
  if (y < 0 || y >= height()) {
    throw std::out_of_range("no pixel row " + std::to_string(y) + " of " +
                            std::to_string(height()));
  }
  return std::span<const uint8_t>(con_.pixels()).subspan(
      static_cast<std::size_t>(y) * Console::kPixelWidth, Console::kPixelWidth);
}

}  // namespace kx
