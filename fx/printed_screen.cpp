#include "fx/printed_screen.h"

#include <algorithm>

#include "text/screen_text.h"

namespace kx::fx {

namespace {

// A blank on the ground's background, whatever foreground it was cleared or scrolled in with.
bool IsGround(const Console& con, int row, int column, int ground) {
  const int offset = (row * con.columns() + column) * 2;
  return con.video(offset) == ' ' && (con.video(offset + 1) >> 4 & 7) == (ground >> 4 & 7);
}

bool AllBlank(const Console& con) {
  for (int at = 0; at < con.rows() * con.columns() * 2; at += 2) {
    if (con.video(at) != ' ') return false;
  }
  return true;
}

}  // namespace

std::string PrintedScreen(const Console& con, const PrintStyle& style) {
  if (con.mode() != 0) return "";  // letters of pixels are no text
  // A screen cleared away, in whatever colour, shows nothing to print.
  if (AllBlank(con)) return "";
  int top = con.rows(), bottom = -1, left = con.columns(), right = -1;
  for (int row = 0; row < con.rows(); ++row) {
    for (int column = 0; column < con.columns(); ++column) {
      if (IsGround(con, row, column, style.ground)) continue;
      top = std::min(top, row);
      bottom = std::max(bottom, row);
      left = std::min(left, column);
      right = std::max(right, column);
    }
  }
  if (bottom < 0) return "";
  const bool painted = style.colour && style.paint_ground;
  return ScreenAsText(con, {.depth = ColourDepth::kAnsi16,
                            .plain = !style.colour,
                            .top = top + 1,
                            .left = left + 1,
                            .bottom = bottom + 1,
                            .right = right + 1,
                            .ground = style.ground,
                            .terminal_ground = !style.paint_ground,
                            .keep_ground_fore = style.own_fore,
                            .trim = !painted});
}

}  // namespace kx::fx
