// The text screen: the grid of the screen mode, the cursor, the colours of what is written,
// text video memory and the BIOS data bytes that tell the grid's size. In the graphics modes
// the grid, cursor and colours stand over the pixel screen instead of video memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kx {

class TextScreen {
 public:
  static constexpr int kVideoBytes = 65536;

  TextScreen() { SetUp(0, 80, 25); }

  // A fresh screen of the grid: the cursor home, video memory blank in grey on black, the
  // BIOS bytes telling the grid. The colours stay.
  void SetUp(int mode, int columns, int rows);

  int mode() const { return mode_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }  // columns + 1 past the right edge
  int fore() const { return fore_; }
  int back() const { return back_; }
  void MoveCursor(int row, int column) {
    cursor_row_ = row;
    cursor_column_ = column;
  }
  void SetFore(int fore) { fore_ = fore; }
  void SetBack(int back) { back_ = back; }
  // The attribute byte of text written in the present colours.
  uint8_t Attribute() const {
    return static_cast<uint8_t>((fore_ >= 16 ? 128 : 0) + (back_ % 8) * 16 + fore_ % 16);
  }
  int cell_height() const { return mode_ == 8 || rows_ == 43 ? 8 : 14; }

  uint8_t video(int offset) const { return video_[static_cast<std::size_t>(offset & 0xFFFF)]; }
  const std::array<uint8_t, kVideoBytes>& video_memory() const { return video_; }
  void SetVideo(int offset, uint8_t value) { video_[static_cast<std::size_t>(offset)] = value; }
  uint8_t bios_byte(int address) const {
    return bios_[static_cast<std::size_t>(address - 0x400) & 0xFF];
  }
  int bios_columns() const { return bios_[kBiosColumns]; }
  int bios_rows() const { return bios_[kBiosRows] + 1; }

  // The cells of video memory, rows and columns counted from 1.
  void StoreCell(int row, int column, uint8_t ch, uint8_t attribute) {
    const std::size_t at = CellOffset(row - 1, column - 1);
    video_[at] = ch;
    video_[at + 1] = attribute;
  }
  uint8_t CharAt(int row, int column) const { return video_[CellOffset(row - 1, column - 1)]; }
  // Moves rows 2 to last up by one and blanks row last in the attribute.
  void ScrollUp(int last, uint8_t attribute);
  // Moves the cells of a window (counted from 0, inside the grid) lines rows up or down and
  // blanks the rows that come free in the attribute.
  void ScrollWindow(bool up, int top, int left, int bottom, int right, int lines,
                    uint8_t attribute);

 private:
  static constexpr int kBiosColumns = 0x4A;  // 0040:004A, number of text columns
  static constexpr int kBiosRows = 0x84;     // 0040:0084, number of text rows minus one

  std::size_t CellOffset(int row, int column) const {
    return static_cast<std::size_t>((row * columns_ + column) * 2);
  }

  int mode_ = 0;
  int columns_ = 80;
  int rows_ = 25;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int fore_ = 7;
  int back_ = 0;
  std::array<uint8_t, kVideoBytes> video_{};
  std::array<uint8_t, 256> bios_{};  // the BIOS data area, 0040:0000 to 0040:00FF
};

}  // namespace kx
