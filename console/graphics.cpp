// The EGA pixel screen of modes 8 and 9. (Drawing operations to follow.)
#include "console/console.h"

namespace kx {

void Console::ResetPaletteForMode() {
  static constexpr std::array<uint8_t, 16> kMode9 = {0,  1,  2,  3,  4,  5,  20, 7,
                                                     56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) {
    palette_[static_cast<std::size_t>(i)] = mode_ == 8 ? static_cast<uint8_t>(i) : kMode9[static_cast<std::size_t>(i)];
  }
}

void Console::GfxClear() {}
void Console::GfxDrawGlyph(int, int, uint8_t, uint8_t, bool) {}
void Console::GfxScroll(int, int, int, int, int, bool, uint8_t) {}
uint8_t Console::GfxCharAt(int, int) const { return 0; }
void Console::SetPixel(int, int, uint8_t) {}
void Console::DrawLine(float, float, float, float, int16_t) {}
void Console::DrawBox(float, float, float, float, int16_t) {}
void Console::FillBox(float, float, float, float, int16_t) {}
void Console::DrawCircle(float, float, float, int16_t, std::optional<float>, std::optional<float>,
                         std::optional<float>) {}
void Console::FloodFill(float, float, int16_t, int16_t) {}
void Console::DrawTurtle(const std::string&) {}
void Console::SetPaletteEntry(int16_t, int16_t) {}
void Console::ResetPalette() {}
int16_t Console::RomFontRow(int16_t, int16_t) { return 0; }

}  // namespace kx
