// Builds the machine a run needs from the command line's options.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/session.h"
#include "app/trace.h"
#include "console/console.h"

namespace kx {

struct Machine {
  std::optional<Font> font8;
  std::optional<Font> font14;
  std::unique_ptr<TraceWriter> trace;
  std::unique_ptr<Console> con;
};

// Loads the fonts, opens the trace and creates the console, starting at the --clock time or
// the local time of day. On failure returns false with a one-line reason.
bool OpenMachine(const RunOptions& options, Machine& machine, std::string* error);

}  // namespace kx
