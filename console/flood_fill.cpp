// Flood fill: scanline spans on an explicit stack, so no region is too large for it.
#include <algorithm>
#include <vector>

#include "console/console.h"
#include "console/pixel_args.h"

namespace kx {

// Pixels join through their left, right, upper and lower neighbours only. A pixel is
// taken once: the fill colour may equal colours already there, or even the start pixel's,
// without the fill running on for ever.
void Console::FloodFill(float x, float y, int16_t fill, int16_t border) {
  if (Traced("FloodFill")) Trace("FloodFill", {x, y, int{fill}, int{border}});
  if (mode() == 0) pixel::NotInTextMode("FloodFill");
  const uint8_t paint = pixel::Colour(fill, "FloodFill");
  const uint8_t edge = pixel::Colour(border, "FloodFill");
  const int sx = pixel::Coordinate(x, "FloodFill");
  const int sy = pixel::Coordinate(y, "FloodFill");
  graphics_.pen().x = sx;
  graphics_.pen().y = sy;
  Charge(Cost::kStatement);
  const int height = pixel_height();
  if (sx < 0 || sx >= kPixelWidth || sy < 0 || sy >= height) return;

  uint8_t* const pixels = graphics_.data();
  std::vector<bool> taken(static_cast<std::size_t>(kPixelWidth * height));
  auto index = [](int px, int py) { return static_cast<std::size_t>(py * kPixelWidth + px); };
  auto open = [&](int px, int py) {
    return !taken[index(px, py)] && pixels[index(px, py)] != edge;
  };

  struct Seed {
    int x;
    int y;
  };
  std::vector<Seed> stack = {{sx, sy}};
  int64_t filled = 0;
  int top = height;
  int bottom = -1;
  // Pushes one seed for each run of open pixels from left to right on row py.
  auto seed_row = [&](int left, int right, int py) {
    if (py < 0 || py >= height) return;
    bool in_run = false;
    for (int px = left; px <= right; ++px) {
      const bool o = open(px, py);
      if (o && !in_run) stack.push_back({px, py});
      in_run = o;
    }
  };
  while (!stack.empty()) {
    const Seed s = stack.back();
    stack.pop_back();
    if (!open(s.x, s.y)) continue;
    int left = s.x;
    int right = s.x;
    while (left > 0 && open(left - 1, s.y)) --left;
    while (right < kPixelWidth - 1 && open(right + 1, s.y)) ++right;
    for (int px = left; px <= right; ++px) {
      taken[index(px, s.y)] = true;
      pixels[index(px, s.y)] = paint;
    }
    filled += right - left + 1;
    top = std::min(top, s.y);
    bottom = std::max(bottom, s.y);
    seed_row(left, right, s.y - 1);
    seed_row(left, right, s.y + 1);
  }
  MarkPixelRows(top, bottom);
  Charge(Cost::kFloodPixel, filled);
}

}  // namespace kx
