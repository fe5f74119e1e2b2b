// A console's text screen as text, for a program to print (a banner, a report, a log) or to
// feed into its own terminal interface, frame by frame. Needs nothing but the console.
#pragma once

#include <string>

#include "../console/console.h"
#include "cell_look.h"

namespace kx {

struct ScreenTextOptions {
  ColourDepth depth = ColourDepth::kTrue;  // of the SGR colour escapes
  bool plain = false;                      // the glyphs alone, without colours
  // The area given, rows and columns from 1, inclusive; 0 for bottom or right is the
  // screen's last row or column.
  int top = 1;
  int left = 1;
  int bottom = 0;
  int right = 0;
  // The attribute of the screen's empty ground: a cleared PC screen's light grey on black
  // unless the program cleared it in other colours.
  int ground = 0x07;
  // Cells on the ground's background take the terminal's own background (SGR 49) instead of
  // the ground's colour, so that the text stands on a light theme's background as on a dark
  // one's; text on them in the ground's foreground takes the terminal's own text colour (39)
  // unless keep_ground_fore.
  bool terminal_ground = false;
  bool keep_ground_fore = false;
  // Blanks (spaces, code 0 and code 255) on the ground's background at the end of a line are
  // left out.
  bool trim = false;
};

// The screen now, one line per text row of the area, each ending in a newline. With colours
// every line that has any ends in an SGR reset, so printing it leaves the terminal's colours
// as they were; a colour is set only where it changes, and a cell of one colour all over is a
// space in that colour. Glyphs are UTF-8; blinking cells show as the current frame's blink
// phase shows them; the 40-column grid takes two terminal cells per cell. A graphics mode has
// no text to give (see ScreenPicture in display/screen_picture.h), and an area off the screen
// is no area: both throw std::invalid_argument, naming what was wrong.
std::string ScreenAsText(const Console& con, const ScreenTextOptions& options = {});

}  // namespace kx
