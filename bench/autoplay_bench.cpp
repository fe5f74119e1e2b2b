// Plays the whole demonstration headless with the autoplay keys and reports how much faster
// than real time it ran. An argument gives the machine's speed as --speed does (default at).
#include <chrono>
#include <cstdio>
#include <string>

#include "app/session.h"
#include "console/shown_text.h"
#include "demo/demo.h"

int main(int argc, char** argv) {
  const std::string speed_text = argc > 1 ? argv[1] : "at";
  const auto speed = kx::ParseSpeed(speed_text);
  if (argc > 2 || !speed) {
    std::fprintf(stderr, "autoplay_bench: '%s' is not a speed (xt, at, 386, max or a factor)\n",
                 kx::ShownText(speed_text).c_str());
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
  const int code = kx::RunDemonstration(con, nullptr, &host);
  const std::chrono::duration<double> host_time = std::chrono::steady_clock::now() - start;
  std::printf("speed           %s\n", speed_text.c_str());
  std::printf("exit code       %d\n", code);
  std::printf("emulated time   %.1f s\n", con.seconds());
  std::printf("host time       %.3f s\n", host_time.count());
  std::printf("ratio           %.0f times faster than real time\n",
              con.seconds() / host_time.count());
  return code;
}
