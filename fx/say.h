// kelvorantix-fx's one-line messages on standard error.
#pragma once

#include <cstdio>
#include <string_view>

#include "console/shown_text.h"

namespace kx::fx {

// Names that came from outside reach a message from many layers (a recording's file, the
// dump's folder), so the whole line is shown escaped: an escape already made stays as it is.
inline void Say(std::string_view message) {
  constexpr std::size_t kLongestLine = 1000;
  std::fprintf(stderr, "kelvorantix-fx: %s\n", ShownText(message, kLongestLine).c_str());
}

}  // namespace kx::fx
