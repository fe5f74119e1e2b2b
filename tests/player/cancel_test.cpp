// A cancel at every frame of every routine: the routine's stack unwound, its destructors
// run, the console given back and usable.
#include <gtest/gtest.h>

#include "player/player.h"
#include "player/routines.h"

namespace kx {
namespace {

class CancelEveryFrame : public testing::TestWithParam<test::RoutineCase> {};

// The frames a whole run of the program takes (0 for one shorter than a frame, which a cancel
// can only stop before it begins).
int FramesOf(const test::RoutineCase& routine) {
  Console con;
  Player player(con, routine.program);
  int frames = 0;
  while (player.StepFrame() != PlayerState::kFinished) ++frames;
  return frames;
}

TEST_P(CancelEveryFrame, UnwindsTheRoutineAndGivesTheConsoleBack) {
  const test::RoutineCase& routine = GetParam();
  const int frames = FramesOf(routine);
  for (int at = 0; at <= frames; ++at) {
    Console con;
    bool unwound = false;
    Player player(con, [&](Console& c) {
      struct Guard {
        bool& unwound;
        ~Guard() { unwound = true; }
      } guard{unwound};
      routine.program(c);
    });
    for (int step = 0; step < at; ++step) {
      player.StepFrame();
      ASSERT_FALSE(player.done());
    }
    player.Cancel();
    ASSERT_EQ(player.state(), PlayerState::kCancelled) << "at frame " << at;
    ASSERT_EQ(unwound, at > 0) << "at frame " << at;
    ASSERT_EQ(con.host(), nullptr);
    con.SetScreenMode(0);
    con.LocateCursor(1, 1);
    con.PutText("after");  // the console goes on without its host
    ASSERT_EQ(con.ScreenCharAt(1, 1), 'a');
  }
}

INSTANTIATE_TEST_SUITE_P(Routines, CancelEveryFrame, testing::ValuesIn(test::SmallRoutines()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kx
