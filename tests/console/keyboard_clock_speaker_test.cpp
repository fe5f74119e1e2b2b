/*
 * Checks the console's key buffer, timed waits, time of day, tone queue and random numbers through
 * its public calls. Time here is emulated, so a wait of seven seconds costs the test no such
 * delay. Keys that must arrive during a wait come from a small host, which the console calls back
 * on its frames; it has to be attached before the wait begins. Tests without a host press their
 * keys beforehand or let the clock run.
 */
#include <gtest/gtest.h>

#include "support/machine.h"

namespace kx {
namespace {

// Presses a key once emulated time reaches a moment.
class KeyAtTime : public Host {
 public:
  KeyAtTime(double seconds, PcKey key) : when_(UnitsFromSeconds(seconds)), key_(key) {}
  void OnFrame(Console& con) override {
    // The press comes on the first frame at or after the moment, hence the 0.02 s of tolerance in
    // the tests. The flag keeps later frames from pressing again.
    if (!pressed_ && con.now() >= when_) {
      pressed_ = true;
      con.PressKey(key_);
    }
  }

 private:
  int64_t when_;
  PcKey key_;
  bool pressed_ = false;
};

TEST(Keyboard, PollKeyReturnsAsciiAndExtendedKeys) {
  Console con;
  EXPECT_EQ(con.PollKey(), "");
  con.PressKey({27, 1, true});
  con.PressKey({0, 72, true});
  con.PressKey({0, 42, false});  // Shift fills no buffer
  EXPECT_EQ(con.PollKey(), "\x1b");
  // The length is given because the text begins with a zero byte; built from the bare literal, the
  // string would be empty.
  EXPECT_EQ(con.PollKey(), std::string("\0\x48", 2));
  EXPECT_EQ(con.PollKey(), "");
}

TEST(Keyboard, BufferHoldsFifteenKeys) {
  Console con;
  for (int i = 0; i < 20; ++i) con.PressKey({static_cast<uint8_t>('a' + i), 0, true});
  std::string got;
  for (std::string key; !(key = con.PollKey()).empty();) got += key;
  // Of the 20 presses the first 15 survive, 'a' to 'o': a full buffer drops the new key, not the
  // oldest.
  EXPECT_EQ(got, "abcdefghijklmno");
}

// The tick counts are 18.2 a second rounded to the nearest whole: 3 s is 54.6, so 55, and 4 s is
// 72.8, so 73.
struct WaitCase {
  int seconds;
  int64_t ticks;
};

void PrintTo(const WaitCase& c, std::ostream* out) {
  *out << c.seconds << " s";
}

class WaitSecondsTicks : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitSecondsTicks, LastsEighteenTicksASecondPlusTheFifth) {
  Console con;
  const int64_t start = con.now();
  con.WaitSeconds(GetParam().seconds);
  // The call also pays the cost of one statement, which is taken off to leave the wait itself.
  const int64_t waited = con.now() - start - AtCost(Cost::kStatement);
  EXPECT_NEAR(static_cast<double>(waited), static_cast<double>(GetParam().ticks * kUnitsPerTick),
              2.0);
}

INSTANTIATE_TEST_SUITE_P(Counts, WaitSecondsTicks,
                         ::testing::Values(WaitCase{1, 18}, WaitCase{2, 36}, WaitCase{3, 55},
                                           WaitCase{4, 73}, WaitCase{5, 91}));

TEST(WaitSeconds, AKeyEndsTheWaitAndStaysInTheBuffer) {
  Console con;
  KeyAtTime host(0.5, {'k', 0, true});
  con.SetHost(&host);
  con.WaitSeconds(3);
  EXPECT_NEAR(con.seconds(), 0.5, 0.02);
  EXPECT_EQ(con.PollKey(), "k");
}

TEST(WaitSeconds, ShiftEndsTheWaitWithoutAKey) {
  Console con;
  KeyAtTime host(0.25, {0, 42, false});
  con.SetHost(&host);
  con.WaitSeconds(2);
  EXPECT_NEAR(con.seconds(), 0.25, 0.02);
  // The wait ends on the press itself, so an empty buffer afterwards is the expected result.
  EXPECT_EQ(con.PollKey(), "");
}

TEST(WaitSeconds, AKeyWaitingBeforeTheWaitDoesNotEndIt) {
  Console con;
  con.PressKey({'a', 0, true});
  con.WaitSeconds(1);
  // One second is 18 whole ticks; a wait that looked at the buffer instead of new presses would
  // return at once.
  EXPECT_GE(con.now(), 18 * kUnitsPerTick);
  EXPECT_EQ(con.PollKey(), "a");
}

TEST(WaitSeconds, ZeroWaitsForAKeyWithoutLimit) {
  Console con;
  KeyAtTime host(7.0, {'z', 0, true});
  con.SetHost(&host);
  con.WaitSeconds(0);
  EXPECT_NEAR(con.seconds(), 7.0, 0.02);
}

TEST(Clock, StartsAtTheGivenTimeOfDayAndAdvancesByTicks) {
  ConsoleOptions options;
  options.start_clock = 12 * 3600.0 + 34 * 60.0 + 56.0;
  Console con(options);
  EXPECT_FLOAT_EQ(con.ClockSeconds(), 45296.0f);
  float last = con.ClockSeconds();
  int changes = 0;
  for (int i = 0; i < 10000; ++i) {
    const float now = con.ClockSeconds();
    if (now != last) {
      // A tick is about 0.055 s, but the clock shows hundredths, so a step reads as 0.05 or 0.06.
      EXPECT_NEAR(now - last, 1.0 / 18.2, 0.011);
      ++changes;
    }
    last = now;
  }
  // No wait occurs in the loop: the time comes from the cost of the clock calls themselves.
  EXPECT_GE(changes, 5);
}

TEST(Clock, ReturnsToZeroAtMidnight) {
  ConsoleOptions options;
  options.start_clock = 86399.9;
  Console con(options);
  EXPECT_GT(con.ClockSeconds(), 86399.8f);
  con.WaitSeconds(1);
  EXPECT_LT(con.ClockSeconds(), 1.0f);
}

TEST(Speaker, ThirdToneWaitsUntilTheFirstHasEnded) {
  Console con;
  con.PlayTone(1000, 10);
  const int64_t first_end = con.tones().back().end;
  con.PlayTone(20000, 10);
  // The second tone can queue behind the sounding one without delay; the third has to wait for a
  // free place.
  EXPECT_LT(con.now(), first_end);
  con.PlayTone(32500, 10);
  EXPECT_GE(con.now(), first_end);
  ASSERT_EQ(con.tones().size(), 3u);
  EXPECT_EQ(con.tones()[1].start, first_end);
  EXPECT_EQ(con.tones()[2].start, con.tones()[1].end);
  EXPECT_EQ(con.tones()[2].end - con.tones()[2].start, 10 * kUnitsPerTick);
}

TEST(Speaker, ZeroDurationSilencesAndEmptiesTheQueue) {
  Console con;
  con.PlayTone(440, 20);
  con.PlayTone(880, 20);
  con.PlayTone(440, 0);
  // The 880 tone never sounded, so it leaves the list, while the first tone stays with its end cut
  // short.
  ASSERT_EQ(con.tones().size(), 1u);
  EXPECT_LE(con.tones()[0].end, con.now());
  con.PlayTone(0, 5);  // a rest is a queued silence
  EXPECT_EQ(con.tones().back().frequency, 0);
}

TEST(Random, SameSeedSameSequenceWithinTheUnitInterval) {
  Console a;
  Console b;
  a.SeedRandom(1234.5);
  b.SeedRandom(1234.5);
  for (int i = 0; i < 1000; ++i) {
    const float x = a.RandomUnit();
    EXPECT_EQ(x, b.RandomUnit());
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 1.0f);
  }
  b.SeedRandom(1234.25);
  EXPECT_NE(a.RandomUnit(), b.RandomUnit());
}

}  // namespace
}  // namespace kx
