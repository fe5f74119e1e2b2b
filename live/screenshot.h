// Ctrl+F5 in a live view: the screen as the monitor shows it, in a PNG file of its own in
// the current folder.
#pragma once

#include <string>

#include "../console/console.h"

namespace kx {

// Writes kelvorantix-NNN.png (the first number free) and returns the line to show for a
// few seconds: "saved NAME" or "screenshot failed: why".
std::string SaveScreenshot(const Console& con);

}  // namespace kx
