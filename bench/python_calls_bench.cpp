// The C++ side of bench/python_frames.py: one frame's text and pictures straight from the
// library, on the screen the Python side takes them of (a random fill in every colour).
//
//   build/bench/python_calls_bench --benchmark_format=json
#include <benchmark/benchmark.h>

#include "display/screen_picture.h"
#include "effects/options.h"
#include "text/screen_text.h"

namespace {

kx::Console& FilledScreen() {
  static kx::Console con;
  static const bool filled = [] {
    kx::FillIt(con, {.random_back = true});
    return true;
  }();
  (void)filled;
  return con;
}

void FrameText(benchmark::State& state) {
  const kx::Console& con = FilledScreen();
  for (auto _ : state) benchmark::DoNotOptimize(kx::ScreenAsText(con));
}
BENCHMARK(FrameText)->Unit(benchmark::kMicrosecond);

void FramePictureNative(benchmark::State& state) {
  const kx::Console& con = FilledScreen();
  for (auto _ : state) benchmark::DoNotOptimize(kx::ScreenPicture(con));
}
BENCHMARK(FramePictureNative)->Unit(benchmark::kMicrosecond);

void FramePictureDisplay(benchmark::State& state) {
  const kx::Console& con = FilledScreen();
  for (auto _ : state) {
    benchmark::DoNotOptimize(kx::ScreenPicture(con, kx::PictureAspect::kDisplay));
  }
}
BENCHMARK(FramePictureDisplay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
