// The player's stack has room for the deepest program, the whole demonstration with its fatal
// report included, under the sanitizers too.
#include <gtest/gtest.h>

#include <algorithm>

#include "demo/demo.h"
#include "player/player.h"
#include "player/routines.h"

namespace kx {
namespace {

std::size_t StackUsed(const std::function<void(Console&)>& program) {
  Console con;
  Player player(con, program);
  while (!player.done()) player.StepFrame();
  return player.stack_used();
}

// The measure itself: a program that fills 64 KiB of its stack is seen to use that much.
TEST(PlayerStack, TellsHowMuchAProgramUsed) {
  const std::size_t used = StackUsed([](Console& con) {
    volatile char block[64 * 1024];
    for (std::size_t i = 0; i < sizeof block; i += 512) block[i] = 1;
    con.WaitSeconds(1);
  });
  EXPECT_GE(used, 64u * 1024u);
  EXPECT_LE(used, 80u * 1024u);
}

// Past the end of its stack a program meets the guard page: a crash at once, not someone
// else's memory overwritten.
TEST(PlayerStackDeathTest, RunningOffTheEndCrashes) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH(
      {
        Console con;
        Player player(
            con,
            [](Console& c) {
              volatile char block[128 * 1024];
              for (std::size_t i = sizeof block; i > 0; i -= 512) block[i - 1] = 1;
              c.WaitSeconds(1);
            },
            64 * 1024);
        player.StepFrame();
      },
      "");
}

TEST(PlayerStack, HoldsTheDeepestProgramFourTimesOver) {
  std::size_t deepest = 0;
  for (const test::RoutineCase& routine : test::SmallRoutines()) {
    deepest = std::max(deepest, StackUsed(routine.program));
  }
  const std::string keys = test::AutoplayKeys();
  deepest = std::max(deepest, StackUsed([&](Console& con) {
                       con.QueueKeys(keys);
                       RunDemonstration(con);
                     }));
  deepest = std::max(deepest, StackUsed([](Console& con) {
                       con.QueueKeys("x");
                       RunProgram(con, [&] { con.LocateCursor(0, 0); });  // the fatal report
                     }));
  RecordProperty("deepest_stack_bytes", static_cast<int>(deepest));
  EXPECT_GT(deepest, 0u);
  EXPECT_LE(deepest * 4, Player::kDefaultStackBytes) << deepest << " bytes";
}

}  // namespace
}  // namespace kx
