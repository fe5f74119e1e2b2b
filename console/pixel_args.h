// How the drawing operations take their arguments: shared by the graphics sources only.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime.h"

namespace kx::pixel {

inline constexpr int kColours = 16;

// Coordinates are rounded to the nearest integer, halves to the even neighbour (the default
// floating-point rounding mode), and must fit in 16 bits as the BASIC run time requires.
inline int Coordinate(double value, const char* op) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
    IllegalFunctionCall(Refusal(op, "coordinate", value, "-32768 to 32767"));
  }
  return static_cast<int>(rounded);
}

inline uint8_t Colour(int colour, const char* op) {
  if (colour < 0 || colour >= kColours) {
    IllegalFunctionCall(Refusal(op, "colour", colour, Range(0, kColours - 1)));
  }
  return static_cast<uint8_t>(colour);
}

// The refusal of a drawing operation in the text mode.
[[noreturn]] inline void NotInTextMode(const char* op) {
  IllegalFunctionCall(Refusal(op, "in screen mode", 0, "graphics modes 8 and 9 only"));
}

// Calls plot(x, y) for each point of the line, both end points included.
template <class Plot>
void ForEachLinePoint(int x0, int y0, int x1, int y1, Plot plot) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

}  // namespace kx::pixel
