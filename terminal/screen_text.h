// A console's text screen as text with colours, for a program to print or to feed into its
// own terminal interface, frame by frame.
#pragma once

#include <string>

#include "../console/console.h"
#include "screen.h"

namespace kx {

// The screen now, one line per text row, with SGR colour escapes of the given depth (24-bit,
// the xterm 256 colours or the 16 ANSI colours); every line ends in an SGR reset and a
// newline, so printing it leaves the terminal's colours as they were. Glyphs are UTF-8;
// blinking cells show as the current frame's blink phase shows them; the 40-column grid
// takes two terminal cells per cell. A graphics mode has no text to give: see ScreenPicture
// (display/screen_picture.h); it throws std::invalid_argument.
std::string ScreenAsText(const Console& con, ColourDepth depth = ColourDepth::kTrue);

}  // namespace kx
