#include <gtest/gtest.h>

#include <iomanip>
#include <optional>

#include "effects/conventions.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

Console MachineAt(double clock) {
  ConsoleOptions options;
  options.start_clock = clock;
  return Console(options);
}

TEST(Delay, ZeroReadsNoClockAndNegativeReadsTwice) {
  Console con = MachineAt(100);
  test::OpRecorder recorder(con);
  float seconds = 0;
  Delay(con, seconds);
  EXPECT_EQ(recorder.Count("ClockSeconds"), 0);
  seconds = -1;
  Delay(con, seconds);
  EXPECT_EQ(recorder.Count("ClockSeconds"), 2);
  EXPECT_EQ(seconds, -1);  // Delay leaves its argument alone
}

TEST(Delay, ASmallWaitEndsAtTheNextClockTick) {
  Console con = MachineAt(100);
  const float start = con.ClockSeconds();
  float seconds = 0.01f;
  Delay(con, seconds);
  EXPECT_GT(con.ClockSeconds(), start);
  EXPECT_LE(con.seconds(), 1.0 / 18.2 + 0.001);
}

TEST(Delay, KeepsTheColours) {
  Console con = MachineAt(100);
  con.SetColors(3, 5);
  float seconds = 0.2f;
  Delay(con, seconds);
  EXPECT_EQ(con.fore(), 3);
  EXPECT_EQ(con.back(), 5);
}

struct MidnightCase {
  double start;
  float seconds;
  double expected_clock_above;
};

void PrintTo(const MidnightCase& c, std::ostream* out) {
  *out << "from " << c.start << " s for " << c.seconds << " s";
}

class DelayAcrossMidnight : public ::testing::TestWithParam<MidnightCase> {};

TEST_P(DelayAcrossMidnight, EndsAfterMidnight) {
  Console con = MachineAt(GetParam().start);
  float seconds = GetParam().seconds;
  Delay(con, seconds);
  const float clock = con.ClockSeconds();
  EXPECT_LT(clock, 100.0f);
  EXPECT_GT(clock, GetParam().expected_clock_above);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayAcrossMidnight,
    ::testing::Values(MidnightCase{86399.5, 2.0f, 1.5},  // target 1.5 after midnight
                      MidnightCase{86399.9, 0.07f,
                                   -1.0}));  // ends between the last reading and 86400

// Notes the end of the timed wait the console reports at each frame, and ends the run at a
// moment if asked to.
class WaitEndWatcher : public Host {
 public:
  int64_t stop_at = Console::kNever;
  std::optional<int64_t> end;  // the first end reported beyond the present moment
  bool ends_agree = true;      // every later report beyond the present gave the same end

  void OnFrame(Console& con) override {
    if (con.now() >= stop_at) throw StopRun{1, "stop"};
    const int64_t reported = con.TimedWaitEnd();
    if (reported <= con.now()) return;
    if (!end) end = reported;
    ends_agree = ends_agree && reported == *end;
  }
};

struct WaitEndCase {
  double start;
  float seconds;
};

void PrintTo(const WaitEndCase& c, std::ostream* out) {
  *out << std::setprecision(8) << "from " << c.start << " s for " << c.seconds << " s";
}

class DelayWaitEnd : public ::testing::TestWithParam<WaitEndCase> {};

// The end the console tells its host is the tick at which the reading that ends the wait
// comes: the wait ends at the first read from then on, inside that tick.
TEST_P(DelayWaitEnd, IsTheTickTheWaitEndsIn) {
  Console con = MachineAt(GetParam().start);
  WaitEndWatcher host;
  con.SetHost(&host);
  float seconds = GetParam().seconds;
  Delay(con, seconds);
  ASSERT_TRUE(host.end.has_value());
  EXPECT_TRUE(host.ends_agree);
  EXPECT_EQ(*host.end % kUnitsPerTick, 0);
  EXPECT_GE(con.now(), *host.end);
  EXPECT_LT(con.now(), *host.end + kUnitsPerTick);
  EXPECT_EQ(con.TimedWaitEnd(), con.now());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayWaitEnd,
    ::testing::Values(WaitEndCase{43200, 0.5f}, WaitEndCase{100, 0.06f},
                      WaitEndCase{45296.37, 1.23f}, WaitEndCase{3599.99, 3600.0f},
                      WaitEndCase{86399.5, 2.0f},     // the target lies after midnight
                      WaitEndCase{86399.9, 0.07f},    // midnight ends it: no reading is above
                      WaitEndCase{86390.0, 9.995f},   // the same, from further off
                      WaitEndCase{86399.99, 0.5f}));  // from the day's last reading

TEST(Delay, TheWaitEndIsGoneWhenTheRunStopsInTheWait) {
  Console con = MachineAt(100);
  WaitEndWatcher host;
  host.stop_at = UnitsFromSeconds(0.5);
  con.SetHost(&host);
  float seconds = 2;
  EXPECT_THROW(Delay(con, seconds), StopRun);
  EXPECT_EQ(con.TimedWaitEnd(), con.now());
}

TEST(Delay, WaitsAsLongAsAsked) {
  Console con = MachineAt(1000);
  float seconds = 2.5f;
  Delay(con, seconds);
  EXPECT_NEAR(con.seconds(), 2.5, 0.06);
}

}  // namespace
}  // namespace kx
