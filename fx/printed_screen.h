// The final screen printed as text, the way a banner program prints: only the part the
// effect drew, for a pipe, a file or a terminal that is not played in.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"

namespace kx::fx {

struct PrintStyle {
  bool colour = false;  // SGR colours of the 16 ANSI colours, each line ending in a reset
  // The attribute of the screen's empty ground (what the effect cleared it to). Its cells
  // are left in the terminal's own colours unless paint_ground; text on it in the ground's
  // own foreground too.
  int ground = 0x07;
  bool paint_ground = false;
  bool own_fore = false;  // the text keeps its colour on the ground too
};

// The smallest block of rows and columns that holds every cell unlike the ground, one line
// a row, trailing ground cut; "" when the effect left nothing but blanks. The 40-column grid
// takes two characters a cell. A graphics screen gives "": its letters are pixels.
std::string PrintedScreen(const Console& con, const PrintStyle& style);

}  // namespace kx::fx
