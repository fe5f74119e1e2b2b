// Plays the whole demonstration headless with the autoplay keys and reports how much faster
// than real time it ran. An argument gives the machine's speed as --speed does (default at);
// a second, "stepped", runs it on a player a frame a step, as a live view's loop does, with a
// switch of stacks each way at every frame. The final screen's hash tells the two runs apart
// should the switch ever change what the program does.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/session.h"
#include "console/shown_text.h"
#include "demo/demo.h"
#include "player/player.h"
#include "text/screen_text.h"

int main(int argc, char** argv) {
  const std::string speed_text = argc > 1 ? argv[1] : "at";
  const std::string mode = argc > 2 ? argv[2] : "";
  const auto speed = kx::ParseSpeed(speed_text);
  if (argc > 3 || !speed || (!mode.empty() && mode != "stepped")) {
    std::fprintf(stderr,
                 "autoplay_bench: '%s %s' is not a speed (xt, at, 386, max or a factor) and "
                 "maybe \"stepped\"\n",
                 kx::ShownText(speed_text).c_str(), kx::ShownText(mode).c_str());
    return 2;
  }
  kx::RunOptions options;
  options.autoplay = true;
  options.speed = *speed;
  kx::Session host(options);
  kx::ConsoleOptions machine;
  machine.start_clock = 12 * 3600;
  machine.speed = *speed;
  kx::Console con(machine);
  con.SetHost(&host);
  const auto start = std::chrono::steady_clock::now();
  int code = 0;
  if (mode.empty()) {
    code = kx::RunDemonstration(con, nullptr, &host);
  } else {
    kx::Player player(con, [&](kx::Console& c) { code = kx::RunDemonstration(c, nullptr, &host); });
    while (!player.done()) player.StepFrame();
  }
  const std::chrono::duration<double> host_time = std::chrono::steady_clock::now() - start;
  std::printf("speed           %s%s\n", speed_text.c_str(), mode.empty() ? "" : ", stepped");
  std::printf("exit code       %d\n", code);
  std::printf("emulated time   %.1f s\n", con.seconds());
  std::printf("final screen    %zx\n", std::hash<std::string>{}(kx::ScreenAsText(con)));
  std::printf("host time       %.3f s\n", host_time.count());
  std::printf("ratio           %.0f times faster than real time\n",
              con.seconds() / host_time.count());
  return code;
}
