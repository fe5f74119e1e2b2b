/*
 * Fills and scrolls text video memory, held as pairs of character and attribute bytes, row after
 * row without gaps. Callers pass rows that lie inside the grid, as nothing here checks them.
 */
#include "console/text_screen.h"

#include <algorithm>

namespace kx {

namespace {

constexpr uint8_t kSetUpAttribute = 0x07;

}  // namespace

void TextScreen::SetUp(int mode, int columns, int rows) {
  mode_ = mode;
  columns_ = columns;
  rows_ = rows;
  cursor_row_ = 1;
  cursor_column_ = 1;
  // Clears all 65536 bytes, beyond the visible grid too.
  for (std::size_t i = 0; i < video_.size(); i += 2) {
    video_[i] = ' ';
    video_[i + 1] = kSetUpAttribute;
  }
  bios_[kBiosColumns] = static_cast<uint8_t>(columns_);
  bios_[kBiosRows] = static_cast<uint8_t>(rows_ - 1);
}

void TextScreen::ScrollUp(int last, uint8_t attribute) {
  const std::size_t row_bytes = static_cast<std::size_t>(columns_) * 2;
  // The destination starts before the source, so this forward copy is correct although the two
  // overlap.
  std::copy(
      video_.begin() + static_cast<std::ptrdiff_t>(row_bytes),
      video_.begin() + static_cast<std::ptrdiff_t>(row_bytes * static_cast<std::size_t>(last)),
      video_.begin());
  for (int column = 1; column <= columns_; ++column) StoreCell(last, column, ' ', attribute);
}

void TextScreen::ScrollWindow(bool up, int top, int left, int bottom, int right, int lines,
                              uint8_t attribute) {
  const int height = bottom - top + 1;
  // Rows are filled from the edge the cells move towards, so no source row is overwritten before
  // it is read. Moving rows 0 to 4 up by 2 fills 0 to 2 from 2 to 4 and blanks 3 and 4.
  for (int i = 0; i < height; ++i) {
    const int row = up ? top + i : bottom - i;
    const int source = up ? row + lines : row - lines;
    const bool blank = up ? source > bottom : source < top;
    for (int column = left; column <= right; ++column) {
      const std::size_t to = CellOffset(row, column);
      if (blank) {
        video_[to] = ' ';
        video_[to + 1] = attribute;
      } else {
        const std::size_t from = CellOffset(source, column);
        video_[to] = video_[from];
        video_[to + 1] = video_[from + 1];
      }
    }
  }
}

}  // namespace kx
