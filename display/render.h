// The display: turns the machine's screen, in any mode, into the RGB picture an EGA card
// shows. Every front end and the screen dumps use it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "../console/console.h"
#include "../text/cell_look.h"

namespace kx {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom
};

// The colour shown for a display colour of the mode: 6-bit EGA values in mode 9 (and for the
// text modes' attribute colours), colour numbers 0 to 15 in mode 8.
Rgb DisplayRgb(int mode, int display_colour);

// Renders the whole screen: 640 x 350, or 640 x 200 in mode 8.
void RenderScreen(const Console& con, bool blink_visible, Picture& out);

// The text rows from the first to the last that hold a cell whose attribute blinks: all the
// blink phase can change in the picture. None (first > last) in the graphics modes, or with
// no such cell, and a view need not draw again at a phase turn.
RowSpan BlinkingRows(const Console& con);

// A rectangle of picture pixels; empty when it has no width or height.
struct PixelArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// Redraws only rows first_row to last_row (text rows in the text modes, pixel rows in the
// graphics modes, as Damage counts them) of a picture RenderScreen made in the same mode and
// text size; the rest stays as it is. Rows beyond the screen are ignored; a picture of another
// size is drawn whole. Returns the pixels drawn. The window redraws just what changed since
// its last frame this way.
PixelArea RenderRows(const Console& con, bool blink_visible, int first_row, int last_row,
                     Picture& out);

// The same for the text cells of one row from first_column to last_column, in the text modes
// (in the graphics modes it draws nothing).
PixelArea RenderCells(const Console& con, bool blink_visible, int row, int first_column,
                      int last_column, Picture& out);

// The picture as the monitor shows it: stretched to a 4:3 frame of width x height pixels,
// each output pixel taking the nearest picture pixel. Screenshots and dumps use it.
Picture ShapeForDisplay(const Picture& picture, int width, int height);

// The picture pixel, across or down, nearest the middle of output pixel `at` of `size`, when
// a picture `source_size` pixels long is shown over `size` pixels.
inline int NearestSource(int at, int size, int source_size) {
  return static_cast<int>((2 * int64_t{at} + 1) * source_size / (2 * int64_t{size}));
}

}  // namespace kx
