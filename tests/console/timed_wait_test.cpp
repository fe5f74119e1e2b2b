// The end of a timed wait as the console tells its host: exact, and gone once the wait is.
#include <gtest/gtest.h>

#include <optional>

#include "support/machine.h"

namespace kx {
namespace {

// Notes at every frame the end of the wait the console reports, presses a key at a moment
// if asked to, and ends the run at a moment if asked to.
class WaitWatcher : public Host {
 public:
  std::optional<PcKey> key;
  int64_t key_at = Console::kNever;
  int64_t stop_at = Console::kNever;
  std::optional<int64_t> first_end;  // the first end reported beyond the present moment
  bool ends_agree = true;            // every later report beyond the present gave the same end
  int64_t after_key = -1;            // how far beyond the present the end lay after the key

  void OnFrame(Console& con) override {
    if (con.now() >= stop_at) throw StopRun{1, "stop"};
    const int64_t end = con.TimedWaitEnd();
    if (end > con.now()) {
      if (!first_end) first_end = end;
      ends_agree = ends_agree && end == *first_end;
    }
    if (key && !key_pressed_ && con.now() >= key_at) {
      key_pressed_ = true;
      con.PressKey(*key);
      after_key = con.TimedWaitEnd() - con.now();
    }
  }

 private:
  bool key_pressed_ = false;
};

struct LimitedCase {
  int seconds;
  double start_clock;
};

void PrintTo(const LimitedCase& c, std::ostream* out) {
  *out << c.seconds << " s from " << c.start_clock << " s";
}

class WaitSecondsEnd : public ::testing::TestWithParam<LimitedCase> {};

// A midnight on the way changes nothing: the wait counts ticks, not the time of day.
TEST_P(WaitSecondsEnd, IsTheMomentTheWaitEndsAt) {
  ConsoleOptions options;
  options.start_clock = GetParam().start_clock;
  Console con(options);
  WaitWatcher host;
  con.SetHost(&host);
  con.WaitSeconds(GetParam().seconds);
  ASSERT_TRUE(host.first_end.has_value());
  EXPECT_TRUE(host.ends_agree);
  EXPECT_EQ(*host.first_end, con.now());
  EXPECT_EQ(con.TimedWaitEnd(), con.now());
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitSecondsEnd,
                         ::testing::Values(LimitedCase{1, 0}, LimitedCase{3, 43200},
                                           LimitedCase{2, 86399.5}));

TEST(WaitSecondsEnd, AKeyEndsItAtOnce) {
  Console con;
  WaitWatcher host;
  host.key = PcKey{'k', 0, true};
  host.key_at = UnitsFromSeconds(0.5);
  con.SetHost(&host);
  con.WaitSeconds(3);
  EXPECT_GT(*host.first_end, UnitsFromSeconds(2.9));
  EXPECT_EQ(host.after_key, 0);
  EXPECT_LT(con.now(), *host.first_end);
}

// Waits for a key are no timed waits: the host learns of them from their polls.
TEST(WaitSecondsEnd, NoneInAWaitForAKey) {
  Console con;
  WaitWatcher host;
  host.key = PcKey{'k', 0, true};
  host.key_at = UnitsFromSeconds(1.0);
  con.SetHost(&host);
  con.WaitSeconds(0);
  EXPECT_FALSE(host.first_end.has_value());
}

TEST(WaitSecondsEnd, GoneWhenTheRunStopsInTheWait) {
  Console con;
  WaitWatcher host;
  host.stop_at = UnitsFromSeconds(0.5);
  con.SetHost(&host);
  EXPECT_THROW(con.WaitSeconds(3), StopRun);
  EXPECT_EQ(con.TimedWaitEnd(), con.now());
}

}  // namespace
}  // namespace kx
