// What turns a picture's pixels into the bytes a terminal draws them with: chafa's canvas. It
// stands apart from the picture's placing so that a program can bring chafa (and glib) in only
// when it first shows a picture, from a module of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/fonts.h"
#include "terminal/picture.h"

namespace kx {

// The symbol matching sees each cell as 8 x 8 pixels. Shrunk by its filter, a character's rows
// would take in a little of the characters above and below; picked row by row, both the
// screen and the glyphs keep exactly their two colours and shapes.
inline constexpr int kMatchSize = 8;

// The row of a glyph `glyph_height` rows high that stands for matched row `row`.
constexpr int MatchedRow(int row, int glyph_height) {
  return (row * 2 + 1) * glyph_height / (kMatchSize * 2);
}

class PicturePrinter {
 public:
  virtual ~PicturePrinter() = default;
  // The kind asked for, or symbols where the terminal turns out not to show it.
  virtual PictureKind kind() const = 0;
  // The terminal's bytes for `width` x `height` RGB pixels in `columns` x `rows` cells of
  // `cell_width` x `cell_height` pixels, symbol rows one a line. Symbols are blocks, and the
  // font's lettering glyphs too when `lettering` is given (the pixels are then the matched
  // rows, kMatchSize a character row).
  virtual std::string Print(const uint8_t* pixels, int width, int height, const Font* lettering,
                            int columns, int rows, int cell_width, int cell_height) = 0;
};

std::unique_ptr<PicturePrinter> OpenPicturePrinter(const TerminalCaps& caps, PictureKind kind);

}  // namespace kx
