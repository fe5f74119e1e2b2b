// The terminal front end: the demonstration in a terminal, local or over SSH, at the
// machine's own speed, leaving the terminal as it found it.
#pragma once

#include "app/session.h"

namespace kx {

// Standard input and output are a terminal that can show the demonstration.
bool TerminalAvailable();

// Runs the demonstration in the terminal and returns its exit code: that of the program,
// 130 after Ctrl+C, 2 when there is no terminal or the machine cannot be set up. Writes
// one-line notices to standard error once the terminal is back as it was.
int RunTerminal(const RunOptions& options);

}  // namespace kx
