// FadeOut: the screen darkens through the palette alone, bright colours to dark, dark to dim
// blue, then all to black; only then are the pixels cleared and the palette restored.
#include "effects/conventions.h"
#include "effects/effects.h"

namespace kx {

namespace {

constexpr int16_t kDimBlue = 8;
constexpr int16_t kBlack = 0;

void FadeStep(Console& con, int16_t bright, int16_t bright_shows, int16_t dark_shows,
              float& Pause) {
  con.SetPaletteEntry(bright, bright_shows);
  con.SetPaletteEntry(static_cast<int16_t>(bright - 8), dark_shows);
  Delay(con, Pause);
}

}  // namespace

void FadeOut(Console& con, float& Pause) {
  for (int16_t i = 9; i <= 15; ++i) FadeStep(con, i, static_cast<int16_t>(i - 8), kDimBlue, Pause);
  for (int16_t i = 9; i <= 15; ++i) FadeStep(con, i, kDimBlue, kBlack, Pause);
  con.ClearScreen();
  con.ResetPalette();
  ClearArguments(Pause);
  ResetColors(con);
}

}  // namespace kx
