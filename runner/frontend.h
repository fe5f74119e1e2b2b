// The front end a run is shown in: the one asked for by name, or in auto the first of the
// program's own order that is there, with a way out when none is.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runner/frontend_kind.h"
#include "runner/teller.h"

namespace kx {

// A live view a run can be shown in.
struct LiveFrontend {
  FrontendKind kind = FrontendKind::kWindow;
  // Whether auto should try it here; a front end asked for by name is tried regardless.
  std::function<bool()> available;
  // The run's exit code, or nullopt with the reason when the view cannot be opened.
  std::function<std::optional<int>(std::string* why)> play;
};

struct Frontends {
  std::vector<LiveFrontend> live;  // auto tries those that are available, in this order
  std::function<int()> headless;   // asked for by name
  std::function<int()> fallback;   // auto, with no live view to be had
};

// Runs on the front end asked for and returns the exit code. A view asked for by name that
// cannot be opened is told in one line and the code is kUsage.
int RunOnFrontend(FrontendKind asked, const Frontends& frontends, const Teller& tell);

}  // namespace kx
