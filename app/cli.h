// The command line of kelvorantix-demo.
#pragma once

#include <optional>

#include "app/session.h"

namespace kx {

// Parses the command line. On --help or --version, or on a bad command line (after a one-line
// error on standard error), returns nullopt and sets the exit code.
std::optional<RunOptions> ParseCommandLine(int argc, char** argv, int* exit_code);

}  // namespace kx
