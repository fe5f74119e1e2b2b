// The EGA pixel screen of modes 8 and 9: one byte of attribute per pixel, the palette that
// gives each attribute its display colour, the drawing pen, and the text cells drawn from a
// font into the pixels and read back out of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fonts.h"

namespace kx {

class Graphics {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kMaxHeight = 350;
  static constexpr int kCellWidth = 8;

  // The drawing commands' current point and colour.
  struct Pen {
    double x = 0;
    double y = 0;
    int colour = 15;
  };

  Graphics() : pixels_(static_cast<std::size_t>(kWidth * kMaxHeight)) { ResetPalette(0); }

  // Every pixel attribute 0, and the height and default palette of the mode.
  void SetUp(int mode);
  void ResetPalette(int mode);
  void SetPalette(int attribute, uint8_t colour) {
    palette_[static_cast<std::size_t>(attribute)] = colour;
  }

  int height() const { return height_; }
  uint8_t pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  const std::array<uint8_t, 16>& palette() const { return palette_; }
  Pen& pen() { return pen_; }
  // For the drawing that walks the pixels itself (the flood fill).
  uint8_t* data() { return pixels_.data(); }

  // Off-screen pixels are dropped, so the drawing commands need not clip. Returns whether
  // the pixel is on the screen.
  bool Set(int x, int y, uint8_t colour) {
    if (x < 0 || x >= kWidth || y < 0 || y >= height_) return false;
    pixels_[Index(x, y)] = colour;
    return true;
  }
  void Clear();
  // Pixels left to right of row y, all on the screen.
  void FillRow(int y, int left, int right, uint8_t colour) {
    auto row = pixels_.begin() + y * kWidth;
    std::fill(row + left, row + right + 1, colour);
  }

  // A character cell of the font's height whose top left pixel is (left, top): set pixels
  // in the colour and the rest attribute 0, or with exclusive_or the set pixels combined
  // with what is there.
  void DrawGlyph(int top, int left, const Font& font, int height, uint8_t ch, uint8_t colour,
                 bool exclusive_or);
  // Moves the pixels of rows y0 to y1, width pixels from x0, by shift rows up or down, and
  // fills the rows that come free with the colour.
  void Scroll(int y0, int y1, int x0, int width, int shift, bool up, uint8_t colour);
  // The code of the cell at (left, top) read back through the font (see the definition).
  uint8_t CharAt(int top, int left, const Font& font, int height) const;

 private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * kWidth + x); }

  std::vector<uint8_t> pixels_;
  std::array<uint8_t, 16> palette_{};
  int height_ = kMaxHeight;
  Pen pen_;
};

}  // namespace kx
