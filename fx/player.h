// Plays the chosen effect on a console: the effect itself, its rounds with --loop and the
// final screen's hold.
#pragma once

#include <optional>

#include "console/console.h"
#include "fx/options.h"

namespace kx::fx {

// How long the final screen stays when --hold is not given: nullopt for "until a key".
struct HoldDefault {
  std::optional<double> seconds;
};

void PlayEffect(Console& con, const Options& options, HoldDefault hold_default);

// Writes DIR/final.png (the screen as the monitor shows it) and DIR/final.txt (the text
// screen, one line a row, in UTF-8). Returns false with a one-line reason on failure.
bool WriteFinalDump(Console& con, const std::string& dir, std::string* error);

}  // namespace kx::fx
