// kelvorantix-fx: one of the library's effects played on the user's own text.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>

#include "fx/options.h"
#include "fx/player.h"
#include "live/stop_signals.h"
#include "window/view.h"

namespace {

using kx::fx::Frontend;
using kx::fx::HoldDefault;
using kx::fx::Options;

// Seconds since midnight, local time.
double LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

void Say(const std::string& message) {
  std::fprintf(stderr, "kelvorantix-fx: %s\n", message.c_str());
}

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

// Plays the effect with the host attached; the exit code.
int Play(kx::Console& con, const Options& options, kx::Host& host, HoldDefault hold) {
  con.SetHost(&host);
  int code = 0;
  try {
    kx::fx::PlayEffect(con, options, hold);
  } catch (const kx::FatalError& e) {
    Say(e.what());
    code = 255;
  } catch (const kx::StopRun& stop) {
    if (!stop.message.empty()) Say(stop.message);
    code = stop.exit_code;
  }
  con.SetHost(nullptr);
  return code;
}

int PlayHeadless(kx::Console& con, const Options& options) {
  HeadlessHost host(options.effect->watch_polls(options.stage));
  return Play(con, options, host, {.seconds = 0.0});
}

// The exit code, or nullopt with the reason when no window can be opened.
std::optional<int> PlayInWindow(kx::Console& con, const Options& options, std::string* error) {
  const auto view = kx::WindowView::Open(
      {.title = std::string("kelvorantix-fx: ") + options.effect->name, .mute = options.mute},
      error);
  if (!view) return std::nullopt;
  if (!view->sound_notice().empty()) Say(view->sound_notice());
  return Play(con, options, *view, {});
}

int PlayOn(kx::Console& con, const Options& options) {
  std::string error;
  switch (options.frontend) {
    case Frontend::kHeadless:
      return PlayHeadless(con, options);
    case Frontend::kWindow:
      if (const auto code = PlayInWindow(con, options, &error)) return *code;
      Say(error);
      return 2;
    case Frontend::kTerminal:
    case Frontend::kAuto:
      break;
  }
  if (kx::WindowAvailable()) {
    if (const auto code = PlayInWindow(con, options, &error)) return *code;
  }
  return PlayHeadless(con, options);
}

}  // namespace

int main(int argc, char** argv) {
  int code = 0;
  const auto options = kx::fx::ParseCommandLine(argc, argv, std::cin, &code);
  if (!options) return code;
  // Held over the whole run, so a stop signal while the dump is written cannot cut it short.
  const kx::StopSignals stop_signals;
  kx::Console con({.start_clock = LocalTimeOfDay(), .speed = options->speed});
  code = PlayOn(con, *options);
  if (!options->dump_dir.empty()) {
    std::string error;
    if (!kx::fx::WriteFinalDump(con, options->dump_dir, &error)) {
      Say(error);
      return code == 0 ? 1 : code;
    }
  }
  return code;
}
