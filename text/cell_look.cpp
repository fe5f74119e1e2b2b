#include "text/cell_look.h"

#include <cstdlib>
#include <string_view>

#include "console/cp437.h"

namespace kx {

namespace {

// The attribute controller's power-on palette: colour number to 6-bit display colour.
constexpr std::array<uint8_t, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};

// The PC orders blue before red, ANSI red before blue.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The xterm 256-colour cube level nearest to an 8-bit value.
int CubeLevel(int value) {
  constexpr std::array<int, 6> kLevels = {0, 95, 135, 175, 215, 255};
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    if (std::abs(kLevels[i] - value) < std::abs(kLevels[best] - value)) best = i;
  }
  return best;
}

int Xterm256(int colour) {
  const Rgb rgb = TextRgb(colour);
  return 16 + 36 * CubeLevel(rgb[0]) + 6 * CubeLevel(rgb[1]) + CubeLevel(rgb[2]);
}

// Which way a box-drawing character reaches the right edge of its cell: 0 not, 1 single,
// 2 double. Indexed from code 0xB3.
constexpr std::string_view kRightArm = "0000000000000111111212222222212112211201";

}  // namespace

Rgb EgaRgb(int display_colour) {
  auto level = [display_colour](int strong_bit, int weak_bit) {
    int value = 0;
    if (display_colour & (1 << strong_bit)) value += 0xAA;
    if (display_colour & (1 << weak_bit)) value += 0x55;
    return static_cast<uint8_t>(value);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

Rgb TextRgb(int colour) {
  return EgaRgb(kDefaultPalette[static_cast<std::size_t>(colour & 15)]);
}

std::string SgrColour(ColourDepth depth, int colour, bool background) {
  std::string out;
  switch (depth) {
    case ColourDepth::kTrue: {
      const Rgb rgb = TextRgb(colour);
      out = background ? "48;2;" : "38;2;";
      out += std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]);
      break;
    }
    case ColourDepth::k256:
      out = (background ? "48;5;" : "38;5;") + std::to_string(Xterm256(colour));
      break;
    case ColourDepth::kAnsi16: {
      const int ansi = kAnsiOfPc[static_cast<std::size_t>(colour & 7)];
      const int base = colour >= 8 ? (background ? 100 : 90) : (background ? 40 : 30);
      out = std::to_string(base + ansi);
      break;
    }
  }
  return out;
}

std::pair<char32_t, char32_t> DoubledGlyph(uint8_t code) {
  const char32_t glyph = Cp437ToUnicode(code);
  switch (code) {
    case 0xB0:
    case 0xB1:
    case 0xB2:
    case 0xDB:
    case 0xDC:
    case 0xDF:
      return {glyph, glyph};
    case 0xDD:
      return {U'\u2588', U' '};  // left half of the doubled cell
    case 0xDE:
      return {U' ', U'\u2588'};
    default:
      break;
  }
  if (code >= 0xB3 && code <= 0xDA) {
    const char arm = kRightArm[static_cast<std::size_t>(code - 0xB3)];
    if (arm == '1') return {glyph, U'\u2500'};
    if (arm == '2') return {glyph, U'\u2550'};
  }
  return {glyph, U' '};
}

}  // namespace kx
