// kelvorantix-fx: one of the library's effects played on the user's own text.
#include <cstdio>
#include <ctime>
#include <iostream>

#include "fx/options.h"
#include "fx/player.h"

namespace {

using kx::fx::Frontend;
using kx::fx::Options;

// Seconds since midnight, local time.
double LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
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

int Play(kx::Console& con, const Options& options, kx::Host& host, kx::fx::HoldDefault hold) {
  con.SetHost(&host);
  try {
    kx::fx::PlayEffect(con, options, hold);
  } catch (const kx::FatalError& e) {
    con.SetHost(nullptr);
    std::fprintf(stderr, "kelvorantix-fx: %s\n", e.what());
    return 255;
  } catch (const kx::StopRun& stop) {
    con.SetHost(nullptr);
    if (!stop.message.empty()) std::fprintf(stderr, "kelvorantix-fx: %s\n", stop.message.c_str());
    return stop.exit_code;
  }
  con.SetHost(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int code = 0;
  const auto options = kx::fx::ParseCommandLine(argc, argv, std::cin, &code);
  if (!options) return code;
  kx::Console con({.start_clock = LocalTimeOfDay(), .speed = options->speed});
  HeadlessHost host(options->effect->watch_polls(options->stage));
  code = Play(con, *options, host, {.seconds = 0.0});
  if (!options->dump_dir.empty()) {
    std::string error;
    if (!kx::fx::WriteFinalDump(con, options->dump_dir, &error)) {
      std::fprintf(stderr, "kelvorantix-fx: %s\n", error.c_str());
      return code == 0 ? 1 : code;
    }
  }
  return code;
}
