// The display: turns the machine's screen, in any mode, into the RGB picture an EGA card
// shows. Every front end and the screen dumps use it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/console.h"

namespace kx {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom
};

using Rgb = std::array<uint8_t, 3>;

// The EGA rate: blinking cells show for 16 frames and hide for 16, at 70 frames a second.
inline bool BlinkVisible(int64_t frame) {
  return (frame / 16) % 2 == 0;
}

// The colour shown for a display colour of the mode: 6-bit EGA values in mode 9 (and for the
// text modes' attribute colours), colour numbers 0 to 15 in mode 8.
Rgb DisplayRgb(int mode, int display_colour);

// The colour of a text-mode colour number 0 to 15 (brown for 6, as the EGA shows it).
Rgb TextRgb(int colour);

// Renders the whole screen: 640 x 350, or 640 x 200 in mode 8.
void RenderScreen(const Console& con, bool blink_visible, Picture& out);

// A span of picture rows, first to last; empty when last < first.
struct PixelRows {
  int first = 0;
  int last = -1;
  bool Empty() const { return last < first; }
};

// Redraws only rows first_row to last_row (text rows in the text modes, pixel rows in the
// graphics modes, as Damage counts them) of a picture RenderScreen made in the same mode and
// text size; the rest stays as it is. Rows beyond the screen are ignored; a picture of another
// size is drawn whole. Returns the picture rows drawn. The window redraws just what changed since
// its last frame this way.
PixelRows RenderRows(const Console& con, bool blink_visible, int first_row, int last_row,
                     Picture& out);

}  // namespace kx
