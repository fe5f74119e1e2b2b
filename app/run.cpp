// Chooses the host, sets up the machine and runs the demonstration to its exit code.
#include <cstdio>
#include <memory>
#include <optional>

#include "app/machine.h"
#include "app/recording_host.h"
#include "app/session.h"
#include "live/frame_loop.h"
#include "live/stop_signals.h"
#include "runner/frontend.h"
#include "runner/live_recording.h"
#include "terminal/view.h"
#include "window/view.h"

namespace kx {

namespace {

// Headless: the loop without a view.
int Play(Machine& machine, Session& host) {
  RunEnd end;
  FrameLoop frames(*machine.con);
  RunOnMachine(machine, host, frames, false, end);
  Tell().End(end, false);
  return end.code;
}

// Builds the machine, or says in one line why it cannot.
bool OpenOrSay(const RunOptions& options, Machine& machine) {
  std::string error;
  if (OpenMachine(options, machine, &error)) return true;
  Tell()(error);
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
  Tell()("no display and no terminal here; playing headless with autoplay");
  options.autoplay = true;
  options.keys.clear();
  options.loop = false;
  Machine machine;
  if (!OpenOrSay(options, machine)) return ExitCode::kUsage;
  Session host(options);
  const int code = Play(machine, host);
  std::printf("kelvorantix-demo: played %d scenes in %.1f s of emulated time (exit code %d)\n",
              host.scenes_played(), machine.con->seconds(), code);
  return code;
}

// The demonstration watched in the live view the frame loop drives, recorded when the
// options ask for it.
void RunLive(Machine& machine, FrameLoop& frames, const RunOptions& options, RunEnd& end) {
  LiveRecording recording(options.record, frames);
  Session session(options, &frames);
  RunOnMachine(machine, session, frames, options.loop, end);
  recording.Finish(*machine.con, end);
}

// The demonstration in the terminal: the exit code of the program, kBreak after Ctrl+C or a
// stop signal, kUsage when the machine or the view cannot be set up. Everything it has to
// say comes once the terminal is back as it was. Nullopt when there is no terminal.
std::optional<int> PlayInTerminal(const RunOptions& options, std::string* why) {
  if (!TerminalAvailable()) {
    *why = "the terminal front end needs a terminal on standard input and output";
    return std::nullopt;
  }
  // Held around the whole run, the view's time and the writing of the files after it: a
  // second stop signal while the final dump and the trace are written cannot cut them short.
  const StopSignals stop_signals;
  Machine machine;
  if (!OpenOrSay(options, machine)) return ExitCode::kUsage;
  RunEnd end;
  end.code = ExitCode::kUsage;  // unless the view opens
  if (auto view =
          TerminalView::Open({.mute = options.mute, .verbose = options.verbose}, &end.message)) {
    FrameLoop frames(*machine.con, view.get());
    RunLive(machine, frames, options, end);
    std::vector<std::string> notices = view->notices();
    notices.insert(notices.end(), end.notices.begin(), end.notices.end());
    end.notices = std::move(notices);
  }
  Tell().End(end, true);
  return end.code;
}

// The exit code, or nullopt with the reason when no window can be opened.
std::optional<int> PlayInWindow(const RunOptions& options, std::string* error) {
  // Held around the whole run, the view's time and the writing of the files after it: a
  // second stop signal while the final dump and the trace are written cannot cut them short.
  const StopSignals stop_signals;
  Machine machine;
  if (!OpenOrSay(options, machine)) return ExitCode::kUsage;
  const WindowViewOptions view_options{.scale = options.scale,
                                       .fullscreen = options.fullscreen,
                                       .mute = options.mute,
                                       .verbose = options.verbose};
  const auto view = WindowView::Open(view_options, error);
  if (!view) return std::nullopt;
  if (!view->sound_notice().empty()) Tell()(view->sound_notice());
  if (options.verbose && !view->scale_notice().empty()) Tell()(view->scale_notice());
  FrameLoop frames(*machine.con, view.get());
  RunEnd end;
  RunLive(machine, frames, options, end);
  Tell().End(end, false);
  return end.code;
}

// Headless, nothing is shown and nothing sleeps: emulated time runs as fast as the machine
// can compute it.
int RunHeadless(const RunOptions& options) {
  if (!options.record.files.empty()) return RunHeadlessRecording(options);
  if (options.loop) {
    Tell()("--loop needs a window or a terminal to watch it in");
    return ExitCode::kUsage;
  }
  Machine machine;
  if (!OpenOrSay(options, machine)) return ExitCode::kUsage;
  Session host(options);
  return Play(machine, host);
}

}  // namespace

int RunWithHost(const RunOptions& options) {
  const Frontends frontends{
      .live = {{.kind = FrontendKind::kWindow,
                .available = [&options] { return WindowAvailable(options.verbose); },
                .play = [&options](std::string* why) { return PlayInWindow(options, why); }},
               {.kind = FrontendKind::kTerminal,
                .available = [] { return TerminalAvailable(); },
                .play = [&options](std::string* why) { return PlayInTerminal(options, why); }}},
      .headless = [&options] { return RunHeadless(options); },
      .fallback = [&options] { return RunHeadlessFallback(options); }};
  return RunOnFrontend(options.frontend, frontends, Tell());
}

}  // namespace kx
