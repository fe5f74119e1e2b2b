/*
 * Looks up display settings in the environment, counting an empty variable as unset.
 */
#include "window/display_named.h"

#include <cstdlib>

namespace kx {

namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string NamedDisplay() {
  // Set has ruled out null, which std::string cannot take.
  if (Set("DISPLAY")) return std::getenv("DISPLAY");
  if (Set("WAYLAND_DISPLAY")) return std::getenv("WAYLAND_DISPLAY");
  return "";
}

bool VideoDriverNamed() {
  return Set("SDL_VIDEODRIVER");
}

}  // namespace kx
