/*
 * Renders a mode 0 console to a string with an encoder made afresh for each call, so no state
 * passes between frames.
 */
#include "terminal/screen_text.h"

#include <stdexcept>

#include "display/render.h"

namespace kx {

std::string ScreenAsText(const Console& con, ColourDepth depth) {
  if (con.mode() != 0) {
    throw std::invalid_argument("ScreenAsText: screen mode " + std::to_string(con.mode()) +
                                " is a graphics mode, which has no text");
  }
  TerminalCaps caps;
  // The other capabilities stay false, since no terminal was asked.
  caps.depth = depth;
  TextScreenEncoder encoder(caps);
  std::string out;
  encoder.EncodeLines(con, BlinkVisible(con.frame_count()), out);
  return out;
}

}  // namespace kx
