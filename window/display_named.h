// What the environment says of the display a window would open on, read without SDL: a
// program can tell there is no window to look for before it loads anything to look with.
#pragma once

#include <string>

namespace kx {

// The display the environment names (an X display, else a Wayland one), "" for none.
std::string NamedDisplay();
// Whether SDL is told which video driver to use (SDL_VIDEODRIVER).
bool VideoDriverNamed();

}  // namespace kx
