// What reading the console's fonts from the console-data package costs a process: both fonts,
// as the first glyph of a run reads them (four compressed files, each unpacked by gzip).
//
//   fonts_bench [ROUNDS]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "console/console_data_fonts.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
  if (rounds < 1) {
    std::fprintf(stderr, "usage: fonts_bench [ROUNDS]\n");
    return 2;
  }
  std::size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    bytes += kx::LoadConsoleDataFont(8).rows.size() + kx::LoadConsoleDataFont(14).rows.size();
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  std::printf("both fonts from %s: %.2f ms a process (%d rounds, %zu glyph bytes each)\n",
              kx::ConsoleDataFolder().c_str(), spent.count() / rounds, rounds,
              bytes / static_cast<std::size_t>(rounds));
  return 0;
}
