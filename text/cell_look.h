// How a cell of the text screen looks outside the machine: its colours as RGB and as a
// terminal's SGR parameters, the blink phase, and its glyph across the two terminal cells of
// the 40-column grid. The window, the pictures, the terminal and printed text all use it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace kx {

using Rgb = std::array<uint8_t, 3>;

// The EGA rate: blinking cells show for 16 frames and hide for 16, at 70 frames a second.
inline bool BlinkVisible(int64_t frame) {
  return (frame / 16) % 2 == 0;
}

// The colour of a 6-bit EGA display colour (bits 0 to 2 strong blue, green, red; 3 to 5 weak).
Rgb EgaRgb(int display_colour);

// The colour of a text-mode colour number 0 to 15 (brown for 6, as the EGA shows it).
Rgb TextRgb(int colour);

enum class ColourDepth { kAnsi16, k256, kTrue };

// The SGR parameters of a text colour 0 to 15 as foreground or background.
std::string SgrColour(ColourDepth depth, int colour, bool background);

// Terminal cells per emulated cell.
inline int CellWidth(int emulated_columns) {
  return emulated_columns == 40 ? 2 : 1;
}

// The two terminal cells of an emulated 40-column cell: the glyph, then a filler that
// continues horizontal lines and blocks across the doubled width, a blank elsewhere.
std::pair<char32_t, char32_t> DoubledGlyph(uint8_t code);

}  // namespace kx
