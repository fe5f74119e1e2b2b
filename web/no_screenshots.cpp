// The page has no files to write: the frame loop's screenshot key never comes from it, and
// this says so should it ever come.
#include "live/screenshot.h"

namespace kx {

std::string SaveScreenshot(const Console&) {
  return "screenshot failed: the web page saves no files";
}

}  // namespace kx
