// What a view shows around the screen stands apart from the loop that keeps it, so that a view
// built on its own (a program's module) takes none of the loop with it.
#include "live/frame_view.h"

namespace kx {

std::string ViewChrome::Caption() const {
  std::string caption = title;
  if (paused) caption += " (paused)";
  if (!notice.empty()) caption += " - " + notice;
  return caption;
}

}  // namespace kx
