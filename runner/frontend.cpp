/*
 * Chooses where a run is shown and returns its exit code. Auto passes over views that are
 * unavailable or do not open, dropping their reasons, and ends at the fallback.
 */
#include "runner/frontend.h"

#include "console/exit_code.h"

namespace kx {

namespace {

const LiveFrontend* Find(const Frontends& frontends, FrontendKind kind) {
  for (const LiveFrontend& live : frontends.live) {
    if (live.kind == kind) return &live;
  }
  return nullptr;
}

}  // namespace

int RunOnFrontend(FrontendKind asked, const Frontends& frontends, const Teller& tell) {
  std::string why;
  if (asked == FrontendKind::kHeadless) return frontends.headless();
  if (asked == FrontendKind::kAuto) {
    for (const LiveFrontend& live : frontends.live) {
      if (!live.available()) continue;
      why.clear();
      // Tests that a code is present, not its value, so a run that returned 0 ends the search too.
      if (const auto code = live.play(&why)) return *code;
    }
    return frontends.fallback();
  }
  const LiveFrontend* live = Find(frontends, asked);
  if (live == nullptr) return frontends.fallback();
  if (const auto code = live->play(&why)) return *code;
  tell(why);
  return ExitCode::kUsage;
}

}  // namespace kx
