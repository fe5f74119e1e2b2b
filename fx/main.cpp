// kelvorantix-fx: one of the library's effects played on the user's own text.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "console/exit_code.h"
#include "fx/options.h"
#include "fx/player.h"
#include "fx/printed_screen.h"
#include "fx/say.h"
#include "live/frame_loop.h"
#include "live/stop_signals.h"
#include "record/recorder.h"
#include "runner/frontend.h"
#include "runner/live_recording.h"
#include "runner/modules.h"
#include "runner/time_of_day.h"
#include "terminal/view.h"
#include "window/view.h"

namespace {

using kx::ExitCode;
using kx::FrontendKind;
using kx::RunEnd;
using kx::fx::HoldDefault;
using kx::fx::Options;
using kx::fx::Say;
using kx::fx::Tell;

// With no keyboard, an effect that runs until a key gets one key once it has looked for one
// `polls` times; nothing else is ever pressed.
class HeadlessHost : public kx::Host {
 public:
  explicit HeadlessHost(int polls) : polls_left_(polls) {}
  void OnIdlePoll(kx::Console& con, bool) override {
    if (polls_left_ <= 0 || --polls_left_ > 0) return;
    con.PressKey({.ascii = ' ', .scan = 0x39});
  }

 private:
  int polls_left_;
};

// Plays the effect through the frame loop, behind the host if any: how it ended.
RunEnd Play(kx::Console& con, const Options& options, kx::FrameLoop& frames, kx::Host* host,
            HoldDefault hold) {
  con.SetHost(host);
  RunEnd end;
  try {
    frames.Run([&](kx::Console& running) { kx::fx::PlayEffect(running, options, hold); });
  } catch (const kx::FatalError& e) {
    end.code = ExitCode::kFatal;
    end.message = e.what();
  } catch (const kx::StopRun& stop) {
    end.code = stop.exit_code;
    end.message = stop.message;
  }
  con.SetHost(nullptr);
  return end;
}

// Tells how the run ended; its exit code.
int Told(const RunEnd& end) {
  Tell().End(end, true);
  return end.code;
}

int PlayHeadless(kx::Console& con, const Options& options) {
  const int polls = options.effect->watch_polls(options.stage);
  HeadlessHost host(polls);
  kx::FrameLoop frames(con);
  if (options.record.files.empty())
    return Told(Play(con, options, frames, &host, {.seconds = 0.0}));
  // A recording keeps the final screen a moment, so that its last sound ends and a viewer
  // sees where the effect came to.
  constexpr double kRecordedHold = 1.5;
  kx::Recorder recorder(options.record);
  if (!recorder.ok()) {
    // The command line's check passed: a place that became unwritable since.
    Say(recorder.error());
    return ExitCode::kOutputFailed;
  }
  // Started before the first step, the recorder takes each of the loop's frames as one.
  recorder.Start(con);
  frames.SetFrameObserver(recorder.Observer());
  RunEnd end = Play(con, options, frames, &host, {.seconds = kRecordedHold});
  std::string error;
  if (!recorder.Finish(con, &error)) {
    end.code = ExitCode::kOutputFailed;
    end.message = error;
  }
  return Told(end);
}

// The exit code, or nullopt with the reason when no window can be opened.
std::optional<int> PlayInWindow(kx::Console& con, const Options& options, std::string* error) {
  const auto view = kx::WindowView::Open(
      {.title = std::string("kelvorantix-fx: ") + options.effect->name, .mute = options.mute},
      error);
  if (!view) return std::nullopt;
  if (!view->sound_notice().empty()) Say(view->sound_notice());
  kx::FrameLoop frames(con, view.get());
  kx::LiveRecording recording(options.record, frames);
  RunEnd end = Play(con, options, frames, nullptr, {});
  recording.Finish(con, end);
  return Told(end);
}

// The text may have come through standard input; the keys then come from the terminal
// itself, as they do for a pager.
void KeysFromTheTerminal() {
  if (::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return;
  const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
  if (tty < 0) return;
  ::dup2(tty, STDIN_FILENO);
  ::close(tty);
}

// Why the rows the effect draws in cannot be shown inline in this terminal, if they cannot.
std::optional<std::string> InlineRefusal(const Options& options, int rows) {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::nullopt;
  const int columns = options.stage.columns == 40 ? 80 : options.stage.columns;  // 40 are doubled
  if (size.ws_col < columns || size.ws_row < rows) {
    return "--inline: the terminal is " + std::to_string(size.ws_col) + " x " +
           std::to_string(size.ws_row) + " and " + options.effect->name + " needs " +
           std::to_string(columns) + " x " + std::to_string(rows);
  }
  return std::nullopt;
}

// The exit code, or nullopt with the reason when the terminal cannot be had.
std::optional<int> PlayInTerminal(kx::Console& con, const Options& options, std::string* error) {
  kx::TerminalViewOptions view_options{
      .title = std::string("kelvorantix-fx: ") + options.effect->name, .mute = options.mute};
  HoldDefault hold;  // until a key
  if (options.inline_rows) {
    const kx::fx::RowSpan rows = *options.effect->rows(options.stage);
    view_options.inline_first = rows.first;
    view_options.inline_rows = rows.last - rows.first + 1;
    // The rows sit in the terminal's own width and colours, as the shell's own text does,
    // unless the user gave colours of their own.
    view_options.inline_centred = true;
    if (!options.own_back) view_options.inline_ground = options.effect->ground(options.stage);
    view_options.inline_keep_fore = options.own_fore;
    if (const auto refusal = InlineRefusal(options, view_options.inline_rows)) {
      Say(*refusal);
      return ExitCode::kUsage;
    }
    hold.seconds = 0.0;
  }
  auto view = kx::TerminalView::Open(view_options, error);
  if (!view) return std::nullopt;
  kx::FrameLoop frames(con, view.get());
  kx::LiveRecording recording(options.record, frames);
  RunEnd end = Play(con, options, frames, nullptr, hold);
  recording.Finish(con, end);
  end.notices = view->notices();
  view.reset();  // the terminal back as it was, before anything is told
  return Told(end);
}

// In auto a pipe or a file takes the final screen as text, so the effect plays unseen; with
// --inline it plays in the terminal or not at all.
int PlayOn(kx::Console& con, const Options& options) {
  const bool shown = options.inline_rows || ::isatty(STDOUT_FILENO) == 1;
  const FrontendKind asked = options.frontend == FrontendKind::kAuto && options.inline_rows
                                 ? FrontendKind::kTerminal
                                 : options.frontend;
  const auto headless = [&] { return PlayHeadless(con, options); };
  const kx::Frontends frontends{
      .live = {{.kind = FrontendKind::kTerminal,
                .available = [shown] { return shown && kx::TerminalAvailable(); },
                .play = [&](std::string* why) { return PlayInTerminal(con, options, why); }},
               {.kind = FrontendKind::kWindow,
                .available = [shown] { return shown && kx::WindowAvailable(); },
                .play = [&](std::string* why) { return PlayInWindow(con, options, why); }}},
      .headless = headless,
      .fallback = headless};
  return kx::RunOnFrontend(asked, frontends, Tell());
}

// The final screen as text on standard output when that is a pipe or a file, as a banner
// program prints.
int PrintFinalScreen(kx::Console& con, const Options& options) {
  const bool colour = options.colour == Options::Colour::kAlways;
  const std::string text =
      kx::fx::PrintedScreen(con, {.colour = colour,
                                  .ground = options.effect->ground(options.stage),
                                  .paint_ground = options.own_back,
                                  .own_fore = options.own_fore});
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    Say(std::string("cannot write the screen to standard output: ") + std::strerror(errno));
    return ExitCode::kOutputFailed;
  }
  return ExitCode::kDone;
}

}  // namespace

int main(int argc, char** argv) {
  int code = 0;
  const auto options = kx::fx::ParseCommandLine(argc, argv, std::cin, &code);
  if (!options) return code;
  // Held over the whole run, so a stop signal while the dump is written cannot cut it short.
  const kx::StopSignals stop_signals;
  kx::Console con(
      {.start_clock = kx::LocalTimeOfDay(), .speed = options->speed, .control_codes = false});
  KeysFromTheTerminal();
  // A text-mode effect on the terminal or headless needs no font; pictures and the graphics
  // effects need the console's. A missing font file ends the run with one line, and when
  // pictures are to be written it is told before any file is made.
  try {
    kx::RequireModules(kx::ModulesFor(options->record, !options->dump_dir.empty()));
    if (!options->dump_dir.empty() || !options->record.files.empty()) {
      con.font8();
      con.font14();
    }
    code = PlayOn(con, *options);
    if (!options->dump_dir.empty()) {
      std::string error;
      if (!kx::fx::WriteFinalDump(con, options->dump_dir, &error)) {
        Say(error);
        return code == ExitCode::kDone ? ExitCode::kOutputFailed : code;
      }
    }
  } catch (const kx::FontFileError& e) {
    Say(e.what());
    return ExitCode::kUsage;
  } catch (const kx::StopRun& stop) {  // a module a run needs, or the window's, cannot be loaded
    Say(stop.message);
    return stop.exit_code;
  }
  if (code == ExitCode::kDone && ::isatty(STDOUT_FILENO) != 1 &&
      options->colour != Options::Colour::kNever) {
    code = PrintFinalScreen(con, *options);
  }
  return code;
}
