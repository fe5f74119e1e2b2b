// The exit codes a program gives, as its --help (and so its manual page) lists them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/exit_code.h"

namespace kx {

struct ExitCodeMeaning {
  ExitCode code;
  std::string_view meaning;  // what the code says of this program's run
};

// "Exit codes:" and one code a line, in the order given, the last ending in a full stop.
std::string ExitCodesHelp(std::initializer_list<ExitCodeMeaning> meanings);

}  // namespace kx
