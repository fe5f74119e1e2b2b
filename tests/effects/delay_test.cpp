#include <gtest/gtest.h>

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

TEST(Delay, WaitsAsLongAsAsked) {
  Console con = MachineAt(1000);
  float seconds = 2.5f;
  Delay(con, seconds);
  EXPECT_NEAR(con.seconds(), 2.5, 0.06);
}

}  // namespace
}  // namespace kx
