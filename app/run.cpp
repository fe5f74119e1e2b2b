// Chooses the host, sets up the machine and runs the demonstration to its exit code.
#include <cstdio>
#include <memory>
#include <optional>

#include "app/machine.h"
#include "app/recording_host.h"
#include "app/session.h"
#include "demo/demo.h"
#include "live/frame_loop.h"
#include "live/stop_signals.h"
#include "terminal/view.h"
#include "window/view.h"

namespace kx {

namespace {

// Runs the demonstration (again and again with loop) to its exit code, the final dump and
// the trace's last lines; message says how it ended when it did not end normally, and
// notices get the reason of an output that could not be written at the end.
int Run(Machine& machine, Session& host, FrameLoop& frames, bool loop, std::string& message,
        std::vector<std::string>& notices) {
  Console& con = *machine.con;
  con.SetHost(&host);
  int code = 0;
  frames.Run([&](Console& running) {
    do {
      code = RunDemonstration(running, &message, &host);
    } while (loop && code == 0);
  });
  con.SetHost(nullptr);
  const int ended = FinishOutputs(host, machine, code, notices);
  if (ended != code) message.clear();  // the failed output's reason says it all
  return ended;
}

// The end of the run in one line on standard error: a fatal error with its scene, a headless
// run's idle stop, and with every_code any other end that says something.
void TellEnd(int scene, int code, const std::string& message, bool every_code) {
  if (message.empty() || code == 0) return;
  if (code == 255) {
    std::fprintf(stderr, "kelvorantix-demo: %s (scene %d)\n", message.c_str(), scene);
  } else if (code == 3 || code == kGoneAwayCode || code == kOutputFailed || every_code) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", message.c_str());
  }
}

// Headless: the loop without a view.
int Play(Machine& machine, Session& host) {
  std::string message;
  std::vector<std::string> notices;
  FrameLoop frames(*machine.con);
  const int code = Run(machine, host, frames, false, message, notices);
  for (const std::string& notice : notices) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", notice.c_str());
  }
  TellEnd(host.scene(), code, message, false);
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
  if (!options.record.files.empty()) {
    // Nobody is there to press keys: a recording without a key script walks the whole demo.
    if (options.keys.empty()) options.autoplay = true;
    return RunHeadlessRecording(options);
  }
  std::fprintf(stderr,
               "kelvorantix-demo: no display and no terminal here; playing headless with "
               "autoplay\n");
  options.autoplay = true;
  options.keys.clear();
  options.loop = false;
  Machine machine;
  if (!OpenOrSay(options, machine)) return 2;
  Session host(options);
  const int code = Play(machine, host);
  std::printf("kelvorantix-demo: played %d scenes in %.1f s of emulated time (exit code %d)\n",
              host.scenes_played(), machine.con->seconds(), code);
  return code;
}

// The demonstration in the terminal: the exit code of the program, 130 after Ctrl+C or a
// stop signal, 2 when there is no terminal or the machine cannot be set up. Everything it
// has to say comes once the terminal is back as it was.
int RunTerminal(const RunOptions& options) {
  if (!TerminalAvailable()) {
    std::fprintf(stderr,
                 "kelvorantix-demo: the terminal front end needs a terminal on "
                 "standard input and output\n");
    return 2;
  }
  // Held around the whole run, the view's time and the writing of the files after it: a
  // second stop signal while the final dump and the trace are written cannot cut them short.
  const StopSignals stop_signals;
  Machine machine;
  if (!OpenOrSay(options, machine)) return 2;
  std::string message;
  std::vector<std::string> notices;
  int code = 2;
  int scene = 0;
  if (auto view =
          TerminalView::Open({.mute = options.mute, .verbose = options.verbose}, &message)) {
    FrameLoop frames(*machine.con, view.get());
    LiveRecording recording(options, frames);
    Session session(options, &frames);
    std::vector<std::string> unwritten;
    code = Run(machine, session, frames, options.loop, message, unwritten);
    scene = session.scene();
    code = recording.Finish(*machine.con, code, &message);
    notices = view->notices();
    notices.insert(notices.end(), unwritten.begin(), unwritten.end());
  }
  for (const std::string& notice : notices) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", notice.c_str());
  }
  TellEnd(scene, code, message, true);
  return code;
}

// The exit code, or nullopt with the reason when no window can be opened.
std::optional<int> PlayInWindow(const RunOptions& options, std::string* error) {
  // Held around the whole run, the view's time and the writing of the files after it: a
  // second stop signal while the final dump and the trace are written cannot cut them short.
  const StopSignals stop_signals;
  Machine machine;
  if (!OpenOrSay(options, machine)) return 2;
  const WindowViewOptions view_options{.scale = options.scale,
                                       .fullscreen = options.fullscreen,
                                       .mute = options.mute,
                                       .verbose = options.verbose};
  const auto view = WindowView::Open(view_options, error);
  if (!view) return std::nullopt;
  if (!view->sound_notice().empty()) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", view->sound_notice().c_str());
  }
  if (options.verbose && !view->scale_notice().empty()) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", view->scale_notice().c_str());
  }
  FrameLoop frames(*machine.con, view.get());
  LiveRecording recording(options, frames);
  Session session(options, &frames);
  std::string message;
  std::vector<std::string> notices;
  int code = Run(machine, session, frames, options.loop, message, notices);
  code = recording.Finish(*machine.con, code, &message);
  for (const std::string& notice : notices) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", notice.c_str());
  }
  TellEnd(session.scene(), code, message, code == 1);
  return code;
}

int RunInWindow(const RunOptions& options, bool fall_back) {
  std::string error;
  if (const auto code = PlayInWindow(options, &error)) return *code;
  if (fall_back) return TerminalAvailable() ? RunTerminal(options) : RunHeadlessFallback(options);
  std::fprintf(stderr, "kelvorantix-demo: %s\n", error.c_str());
  return 2;
}

// Headless, nothing is shown and nothing sleeps: emulated time runs as fast as the machine
// can compute it.
int RunHeadless(const RunOptions& options) {
  if (options.loop) {
    std::fprintf(stderr, "kelvorantix-demo: --loop needs a window or a terminal to watch it in\n");
    return 2;
  }
  Machine machine;
  if (!OpenOrSay(options, machine)) return 2;
  Session host(options);
  return Play(machine, host);
}

}  // namespace

int RunWithHost(const RunOptions& options) {
  switch (options.frontend) {
    case FrontendKind::kHeadless:
      if (!options.record.files.empty()) return RunHeadlessRecording(options);
      return RunHeadless(options);
    case FrontendKind::kWindow:
      return RunInWindow(options, false);
    case FrontendKind::kTerminal:
      return RunTerminal(options);
    case FrontendKind::kAuto:
      break;
  }
  if (WindowAvailable(options.verbose)) return RunInWindow(options, true);
  if (TerminalAvailable()) return RunTerminal(options);
  return RunHeadlessFallback(options);
}

}  // namespace kx
