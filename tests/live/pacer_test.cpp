// The wall-clock pacer's lag rule: how late a moment is, and when lateness starts the pacing
// afresh, with and without a view's sleep before it. Anchoring at a moment far ahead makes an
// earlier moment late by a known amount without waiting for the clock.
#include "live/pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "console/time_units.h"

namespace kx {
namespace {

using std::chrono::milliseconds;

struct LagCase {
  const char* name;
  double late_seconds;   // how far the moment asked for lies behind the wall clock
  double still_seconds;  // the end of the view's sleep, from the same moment (0: none)
  bool afresh;           // the pacing starts afresh from the moment asked for
};

void PrintTo(const LagCase& c, std::ostream* out) {
  *out << c.name;
}

class PacerLag : public testing::TestWithParam<LagCase> {};

TEST_P(PacerLag, StartsAfreshOnlyWhenLatePastTheSleep) {
  const LagCase& c = GetParam();
  WallClockPacer pacer;
  const int64_t late = UnitsFromSeconds(c.late_seconds);
  pacer.Anchor(late);  // the wall clock's now is emulated `late`: moment 0 is that late
  const int64_t still = c.still_seconds > 0 ? UnitsFromSeconds(c.still_seconds) : 0;
  EXPECT_EQ(pacer.TimeUntil(0, still).count(), 0);  // due: no wait
  const milliseconds lag = std::chrono::duration_cast<milliseconds>(pacer.Lag(0));
  if (c.afresh) {
    EXPECT_LT(lag, milliseconds(50));
  } else {
    EXPECT_GE(lag, milliseconds(static_cast<int>(c.late_seconds * 1000) - 50));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PacerLag,
                         testing::Values(LagCase{"a_little_late", 0.1, 0, false},
                                         LagCase{"late_past_the_longest_lag", 2.0, 0, true},
                                         LagCase{"late_within_a_sleep", 2.0, 3.0, false},
                                         LagCase{"late_just_past_a_sleep", 2.0, 1.9, false},
                                         LagCase{"late_far_past_a_sleep", 2.0, 1.0, true}),
                         [](const testing::TestParamInfo<LagCase>& info) {
                           return std::string(info.param.name);
                         });

// A moment ahead of the wall clock waits, and Lag is negative then.
TEST(Pacer, AMomentAheadWaitsForTheWallClock) {
  WallClockPacer pacer;
  pacer.Anchor(0);
  const int64_t ahead = UnitsFromSeconds(0.5);
  EXPECT_GT(pacer.MillisecondsUntil(ahead), 400);
  EXPECT_LE(pacer.MillisecondsUntil(ahead), 500);
  EXPECT_LT(pacer.Lag(ahead), milliseconds(-400));
}

}  // namespace
}  // namespace kx
