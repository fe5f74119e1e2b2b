// The questions put to the terminal at start-up and what its answers tell.
#pragma once

#include <string>

#include "keys.h"
#include "screen.h"

namespace kx {

// Asks whether the terminal holds back drawing during synchronized updates and (when asked
// for) shows kitty graphics, and what it says about itself. The device attributes answer
// comes last from every terminal.
std::string ProbeQuery(bool ask_kitty_graphics);

enum class ProbeAnswer {
  kNotAnAnswer,  // a key or anything else the probe does not ask about
  kTaken,        // an answer, now in the caps
  kLast,         // the device attributes answer: nothing more is coming
};

// Takes what one input says into caps. Any answer, however malformed, is survived.
ProbeAnswer TakeProbeAnswer(const TermInput& input, TerminalCaps& caps);

}  // namespace kx
