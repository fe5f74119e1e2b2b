// What stepping a program through the player costs: the whole demonstration headless through
// the player, and through the frame loop as the program runs it, beside a straight run; and
// one frame's step when the program draws nothing.
//
//   build/bench/player_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include "app/session.h"
#include "demo/demo.h"
#include "effects/options.h"
#include "live/frame_loop.h"
#include "player/player.h"

namespace {

kx::ConsoleOptions AtNoon() {
  kx::ConsoleOptions options;
  options.start_clock = 12 * 3600;
  return options;
}

kx::RunOptions Autoplay() {
  kx::RunOptions options;
  options.autoplay = true;
  return options;
}

void Report(benchmark::State& state, const kx::Console& con, int code) {
  if (code != 0) state.SkipWithError("the demonstration did not end normally");
  state.counters["emulated_s"] = con.seconds();
}

void DemonstrationStraight(benchmark::State& state) {
  for (auto _ : state) {
    kx::Session session(Autoplay());
    kx::Console con(AtNoon());
    con.SetHost(&session);
    const int code = kx::RunDemonstration(con, nullptr, &session);
    Report(state, con, code);
  }
}
BENCHMARK(DemonstrationStraight)->Unit(benchmark::kMillisecond);

// The whole demonstration through a player, advanced by `advance` until it is done.
template <class Advance>
void ThroughPlayer(benchmark::State& state, Advance advance) {
  for (auto _ : state) {
    kx::Session session(Autoplay());
    kx::Console con(AtNoon());
    con.SetHost(&session);
    int code = -1;
    kx::Player player(con,
                      [&](kx::Console& c) { code = kx::RunDemonstration(c, nullptr, &session); });
    advance(player);
    Report(state, con, code);
  }
}

// Stepped one frame at a time, the most the player can be asked to switch.
void DemonstrationThroughPlayer(benchmark::State& state) {
  ThroughPlayer(state, [](kx::Player& player) {
    while (!player.done()) player.StepFrame();
  });
}
BENCHMARK(DemonstrationThroughPlayer)->Unit(benchmark::kMillisecond);

// Run to its end in one go: the player's cost without the switches at every frame.
void DemonstrationThroughPlayerInOneGo(benchmark::State& state) {
  ThroughPlayer(state, [](kx::Player& player) { player.RunUntil(1e9); });
}
BENCHMARK(DemonstrationThroughPlayerInOneGo)->Unit(benchmark::kMillisecond);

// As kelvorantix-demo runs it headless: the frame loop without a view, a frame at a time.
void DemonstrationThroughTheLoop(benchmark::State& state) {
  for (auto _ : state) {
    kx::Session session(Autoplay());
    kx::Console con(AtNoon());
    con.SetHost(&session);
    int code = -1;
    kx::FrameLoop loop(con);
    loop.Run([&](kx::Console& c) { code = kx::RunDemonstration(c, nullptr, &session); });
    Report(state, con, code);
  }
}
BENCHMARK(DemonstrationThroughTheLoop)->Unit(benchmark::kMillisecond);

// A program that only waits: each step is the player's two switches and the console's frame.
void FrameStepNothingDrawn(benchmark::State& state) {
  kx::Console con;
  kx::Player player(con, [](kx::Console& c) {
    for (;;) c.WaitSeconds(3600);
  });
  for (auto _ : state) benchmark::DoNotOptimize(player.StepFrame());
}
BENCHMARK(FrameStepNothingDrawn);

// The same in a Delay, which reads the clock over and over until its time has passed.
void FrameStepInDelay(benchmark::State& state) {
  kx::Console con;
  kx::Player player(con, [](kx::Console& c) {
    for (;;) kx::Delay(c, {.seconds = 3600});
  });
  for (auto _ : state) benchmark::DoNotOptimize(player.StepFrame());
}
BENCHMARK(FrameStepInDelay);

}  // namespace

BENCHMARK_MAIN();
