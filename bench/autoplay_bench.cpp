// Plays the whole demonstration headless with the autoplay keys and reports how much faster
// than real time it ran.
#include <chrono>
#include <cstdio>

#include "demo/demo.h"
#include "app/session.h"

int main() {
  kx::RunOptions options;
  options.autoplay = true;
  kx::Session host(options);
  kx::ConsoleOptions machine;
  machine.start_clock = 12 * 3600;
  kx::Console con(machine);
  con.SetHost(&host);
  const auto start = std::chrono::steady_clock::now();
  const int code = kx::RunDemonstration(con);
  const std::chrono::duration<double> host_time = std::chrono::steady_clock::now() - start;
  std::printf("exit code       %d\n", code);
  std::printf("emulated time   %.1f s\n", con.seconds());
  std::printf("host time       %.3f s\n", host_time.count());
  std::printf("ratio           %.0f times faster than real time\n",
              con.seconds() / host_time.count());
  return code;
}
