// Chooses the host, sets up the machine and runs the demonstration to its exit code.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "demo/demo.h"
#include "frontends/session.h"
#include "frontends/terminal_host.h"
#include "frontends/trace.h"
#include "frontends/window_host.h"

namespace kx {

namespace {

// The headless host shows nothing and never sleeps: emulated time runs as fast as the
// machine can compute it.
class HeadlessHost : public Session {
 public:
  using Session::Session;
};

// Gives whole seconds since local midnight: 13:05:09 becomes 46800 + 300 + 9 = 47109.
double LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

// Member order matters: the console is given raw pointers to the fonts and the trace writer.
// Members are destroyed in reverse order, so con goes first, while what it points to still exists.
// For the same reason a filled Machine must stay where it is.
struct Machine {
  std::optional<Font> font8;
  std::optional<Font> font14;
  std::unique_ptr<TraceWriter> trace;
  std::unique_ptr<Console> con;
};

// Everything that can fail is opened before anything runs.
bool OpenMachine(const RunOptions& options, Machine& machine, std::string* error) {
  const auto load = [error](const char* option, const std::string& path,
                            std::optional<Font>& font) {
    // An option that was not given counts as success and leaves its font unset.
    if (path.empty()) return true;
    try {
      font = LoadPsfFont(path);
      return true;
    } catch (const std::exception& e) {
      *error = std::string(option) + ": " + e.what();
      return false;
    }
  };
  // The || stops at the first failure, so the error names the option that caused it.
  if (!load("--font8", options.font8_file, machine.font8) ||
      !load("--font14", options.font14_file, machine.font14)) {
    return false;
  }
  if (!options.trace_file.empty()) {
    machine.trace = TraceWriter::Open(options.trace_file, options.trace_ops, error);
    if (!machine.trace) return false;
  }
  ConsoleOptions console;
  console.start_clock = options.clock ? *options.clock : LocalTimeOfDay();
  console.speed = options.speed;
  // Without a loaded font the pointer in ConsoleOptions keeps its default.
  if (machine.font8) console.font8 = &*machine.font8;
  if (machine.font14) console.font14 = &*machine.font14;
  machine.con = std::make_unique<Console>(console);
  // This passes null when no trace file was asked for.
  machine.con->SetTracer(machine.trace.get());
  return true;
}

// Returns the exit code of the last run; with loop set, any code but 0 ends the repetition. Finish
// is called while the host is still attached. The host is then detached because the caller
// destroys it before the console.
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

}  // namespace

// The terminal branch leaves before OpenMachine, so RunTerminal gets only the options. Failures to
// open something return 2 before the demonstration starts.
int RunWithHost(const RunOptions& options) {
  if (options.frontend == FrontendKind::kTerminal) return RunTerminal(options);
  Machine machine;
  std::string error;
  if (!OpenMachine(options, machine, &error)) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", error.c_str());
    return 2;
  }
  // The automatic choice falls back to the headless host when no window is available.
  const bool window = options.frontend == FrontendKind::kWindow ||
                      (options.frontend == FrontendKind::kAuto && WindowAvailable());
  if (window) {
    auto host = OpenWindowHost(options, &error);
    if (!host) {
      std::fprintf(stderr, "kelvorantix-demo: %s\n", error.c_str());
      return 2;
    }
    return Play(*machine.con, *host, options.loop);
  }
  // A headless run plays once, whatever options.loop says.
  HeadlessHost host(options);
  return Play(*machine.con, host, false);
}

}  // namespace kx
