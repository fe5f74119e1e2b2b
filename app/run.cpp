// Chooses the host, sets up the machine and runs the demonstration to its exit code.
#include <cstdio>
#include <memory>

#include "demo/demo.h"
#include "app/machine.h"
#include "app/session.h"
#include "app/terminal_host.h"
#include "app/window_host.h"

namespace kx {

namespace {

// The headless host shows nothing and never sleeps: emulated time runs as fast as the
// machine can compute it.
class HeadlessHost : public Session {
 public:
  using Session::Session;
};

int Play(Console& con, Session& host, bool loop) {
  con.SetHost(&host);
  int code = 0;
  std::string message;
  do {
    code = RunDemonstration(con, &message);
  } while (loop && code == 0);
  host.Finish(con);
  con.SetHost(nullptr);
  if (code == 3 && !message.empty())
    std::fprintf(stderr, "kelvorantix-demo: %s\n", message.c_str());
  if (code == 255 && !message.empty()) {
    std::fprintf(stderr, "kelvorantix-demo: %s (scene %d)\n", message.c_str(), con.scene());
  }
  return code;
}

// Builds the machine, or says in one line why it cannot.
bool OpenOrSay(const RunOptions& options, Machine& machine) {
  std::string error;
  if (OpenMachine(options, machine, &error)) return true;
  std::fprintf(stderr, "kelvorantix-demo: %s\n", error.c_str());
  return false;
}

// With no display and no terminal the demonstration still does something useful: it plays
// itself through, headless, and says what it played.
int RunHeadlessFallback(RunOptions options) {
  std::fprintf(stderr,
               "kelvorantix-demo: no display and no terminal here; playing headless with "
               "autoplay\n");
  options.autoplay = true;
  options.keys.clear();
  options.loop = false;
  Machine machine;
  if (!OpenOrSay(options, machine)) return 2;
  HeadlessHost host(options);
  const int code = Play(*machine.con, host, false);
  std::printf("kelvorantix-demo: played %d scenes in %.1f s of emulated time (exit code %d)\n",
              host.scenes_played(), machine.con->seconds(), code);
  return code;
}

int RunInWindow(const RunOptions& options, bool fall_back) {
  Machine machine;
  if (!OpenOrSay(options, machine)) return 2;
  std::string error;
  auto host = OpenWindowHost(options, &error);
  if (!host) {
    if (fall_back) return TerminalAvailable() ? RunTerminal(options) : RunHeadlessFallback(options);
    std::fprintf(stderr, "kelvorantix-demo: %s\n", error.c_str());
    return 2;
  }
  return Play(*machine.con, *host, options.loop);
}

int RunHeadless(const RunOptions& options) {
  if (options.loop) {
    std::fprintf(stderr, "kelvorantix-demo: --loop needs a window or a terminal to watch it in\n");
    return 2;
  }
  Machine machine;
  if (!OpenOrSay(options, machine)) return 2;
  HeadlessHost host(options);
  return Play(*machine.con, host, false);
}

}  // namespace

int RunWithHost(const RunOptions& options) {
  switch (options.frontend) {
    case FrontendKind::kHeadless:
      return RunHeadless(options);
    case FrontendKind::kWindow:
      return RunInWindow(options, false);
    case FrontendKind::kTerminal:
      return RunTerminal(options);
    case FrontendKind::kAuto:
      break;
  }
  if (WindowAvailable()) return RunInWindow(options, true);
  if (TerminalAvailable()) return RunTerminal(options);
  return RunHeadlessFallback(options);
}

}  // namespace kx
