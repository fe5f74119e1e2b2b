/*
 * Renders the console's screen at its current frame's blink phase, shapes it for the display and
 * writes it as a PNG under a free name, handing back the outcome as text.
 */
#include "live/screenshot.h"

#include <cstdio>
#include <filesystem>

#include "display/png.h"
#include "display/render.h"

namespace kx {

namespace {

// Twice 640 x 480: the monitor's 4:3 at a size where every picture pixel stays sharp.
constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 960;

std::string FreeScreenshotName() {
  for (int i = 1;; ++i) {
    char name[32];
    // Three digits is a minimum width: 7 gives 007, and 1000 follows 999.
    std::snprintf(name, sizeof name, "kelvorantix-%03d.png", i);
    std::error_code ec;
    // A check that fails also returns false, which ends the search at that name.
    if (!std::filesystem::exists(name, ec)) return name;
  }
}

}  // namespace

std::string SaveScreenshot(const Console& con) {
  Picture picture;
  RenderScreen(con, BlinkVisible(con.frame_count()), picture);
  const std::string name = FreeScreenshotName();
  std::string error;
  const Picture shaped = ShapeForDisplay(picture, kShotWidth, kShotHeight);
  return WritePng(name, shaped, &error) ? "saved " + name : "screenshot failed: " + error;
}

}  // namespace kx
