// The frames a player steps through are the frames of a straight run, screen for screen:
// every routine, and the whole demonstration with its autoplay keys, to the final screen.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "demo/demo.h"
#include "player/player.h"
#include "player/routines.h"

namespace kx {
namespace {

// What the screen shows, as a number: the mode, the grid, the visible cells or pixels and the
// palette.
std::size_t ScreenHash(const Console& con) {
  // Commas keep neighbouring numbers apart, so 80 by 25 text in mode 0 begins the key with
  // "0,80,25," and no other grid can spell the same digits.
  std::string key = std::to_string(con.mode()) + "," + std::to_string(con.columns()) + "," +
                    std::to_string(con.rows()) + ",";
  key.append(reinterpret_cast<const char*>(con.palette().data()), con.palette().size());
  // A text cell takes two bytes, so an 80 by 25 grid adds the first 4000 bytes of video memory and
  // a change beyond them does not count.
  if (con.mode() == 0) {
    key.append(reinterpret_cast<const char*>(con.video_memory().data()),
               static_cast<std::size_t>(con.columns() * con.rows() * 2));
  } else {
    key.append(reinterpret_cast<const char*>(con.pixels().data()),
               static_cast<std::size_t>(Console::kPixelWidth * con.pixel_height()));
  }
  return std::hash<std::string>{}(key);
}

struct Frame {
  int64_t now;
  std::size_t screen;
  // Time and screen must both match: the right picture at the wrong moment is a difference too.
  bool operator==(const Frame&) const = default;
};

class FrameLog : public Host {
 public:
  void OnFrame(Console& con) override { frames.push_back({con.now(), ScreenHash(con)}); }
  std::vector<Frame> frames;
};

// Both runs start their clock at 43200 seconds, so the starting time cannot make their screens
// differ.
ConsoleOptions AtNoon() {
  ConsoleOptions options;
  options.start_clock = 12 * 3600;
  return options;
}

std::vector<Frame> StraightRun(const std::function<void(Console&)>& program) {
  Console con(AtNoon());
  FrameLog log;
  con.SetHost(&log);
  program(con);
  // The host hears of frames only while the program runs. This entry adds the screen it leaves on
  // returning, the counterpart of the step that finishes the player in SteppedRun.
  log.frames.push_back({con.now(), ScreenHash(con)});
  return log.frames;
}

std::vector<Frame> SteppedRun(const std::function<void(Console&)>& program) {
  Console con(AtNoon());
  Player player(con, program);
  std::vector<Frame> frames;
  // The state is recorded before done() is asked, so the step that ends the program gives an entry
  // as well.
  do {
    player.StepFrame();
    frames.push_back({con.now(), ScreenHash(con)});
  } while (!player.done());
  EXPECT_EQ(player.state(), PlayerState::kFinished);
  return frames;
}

void ExpectSameFrames(const std::vector<Frame>& straight, const std::vector<Frame>& stepped) {
  // Equal lengths come first, as the loop indexes both lists by the length of one.
  ASSERT_EQ(stepped.size(), straight.size());
  for (std::size_t i = 0; i < straight.size(); ++i) {
    ASSERT_EQ(stepped[i], straight[i]) << "frame " << i;
  }
}

class SteppedFrames : public testing::TestWithParam<test::RoutineCase> {};

TEST_P(SteppedFrames, AreTheStraightRunsFrames) {
  const std::vector<Frame> straight = StraightRun(GetParam().program);
  ExpectSameFrames(straight, SteppedRun(GetParam().program));
}

INSTANTIATE_TEST_SUITE_P(Routines, SteppedFrames, testing::ValuesIn(test::SmallRoutines()),
                         [](const auto& info) { return info.param.name; });

TEST(SteppedFrames, OfTheWholeDemonstrationAreTheStraightRunsFrames) {
  const std::string keys = test::AutoplayKeys();
  int straight_code = -1;
  int stepped_code = -1;
  // Each run gets its own exit code to write to. The programs hold references to the codes and the
  // keys, so those locals must outlive both runs.
  auto demonstration = [&](int& code) {
    return [&](Console& con) {
      con.QueueKeys(keys);
      code = RunDemonstration(con);
    };
  };
  const std::vector<Frame> straight = StraightRun(demonstration(straight_code));
  const std::vector<Frame> stepped = SteppedRun(demonstration(stepped_code));
  EXPECT_EQ(straight_code, 0);
  EXPECT_EQ(stepped_code, 0);
  // At 70 frames a second this is 200 seconds, 14000 frames. Without it, two runs that both
  // stopped early would still agree.
  EXPECT_GT(straight.size(), 200u * 70u);  // minutes of it
  ExpectSameFrames(straight, stepped);
}

}  // namespace
}  // namespace kx
