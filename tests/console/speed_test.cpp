/*
 * Checks how the speed setting turns work into emulated time, and what depends on that clock. A
 * fixed load of text output is timed at several speeds and compared as ratios, so the tests hold
 * whatever the model's base costs are. Other tests cover waits, which keep their length at any
 * speed, the frames a host hears during a wait, and the rows a reader reports as changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/change_reader.h"
#include "console/console.h"

namespace kx {
namespace {

// Emulated seconds one screenful of writes takes at a speed.
double ScreenWorkSeconds(const Speed& speed) {
  ConsoleOptions options;
  options.speed = speed;
  Console con(options);
  const int64_t start = con.now();
  for (int row = 1; row <= 24; ++row) {
    con.LocateCursor(static_cast<int16_t>(row), 1);
    con.PutText(std::string(80, '#'));
  }
  // The clock counts whole units, so the difference is turned into a double before the division to
  // keep the fraction.
  return static_cast<double>(con.now() - start) / kUnitsPerSecond;
}

TEST(Speed, NamedSpeedsScaleTheModel) {
  const double at = ScreenWorkSeconds(*ParseSpeed("at"));
  // Time falls as the factor rises: "2" halves it and "0.5" doubles it against "at".
  EXPECT_NEAR(ScreenWorkSeconds(*ParseSpeed("xt")) / at, 4.0, 0.01);
  EXPECT_NEAR(at / ScreenWorkSeconds(*ParseSpeed("386")), 3.0, 0.01);
  EXPECT_NEAR(at / ScreenWorkSeconds(*ParseSpeed("2")), 2.0, 0.01);
  EXPECT_NEAR(at / ScreenWorkSeconds(*ParseSpeed("0.5")), 0.5, 0.01);
  EXPECT_EQ(ScreenWorkSeconds(*ParseSpeed("max")), 0.0);
}

TEST(Speed, MaxKeepsClockWaitsTheirLength) {
  ConsoleOptions options;
  options.speed = *ParseSpeed("max");
  Console con(options);
  con.WaitSeconds(2);
  // Waits run in whole clock ticks at 18.2 a second: 2 seconds are 36.4 ticks, cut to 36, or about
  // 1.978 seconds.
  EXPECT_NEAR(con.seconds(), 36 / 18.2, 0.001);
  const float start = con.ClockSeconds();
  while (con.ClockSeconds() < start + 0.5f) {
  }
  // The clock is polled, so the loop may run over by about one tick of 0.055 seconds.
  EXPECT_NEAR(con.seconds(), 36 / 18.2 + 0.5, 0.06);
}

TEST(Speed, RejectsWhatIsNotASpeed) {
  // Names are case-sensitive, and 0.0099 and 100.5 lie just outside the range whose ends, 0.01 and
  // 100, are accepted below.
  for (const char* bad : {"", "fast", "0", "-1", "1e9", "nan", "inf", "2x", "AT", "0.0099", "100.5",
                          "4.9e-324", "1e-308"}) {
    EXPECT_FALSE(ParseSpeed(bad)) << bad;
  }
  EXPECT_EQ(ParseSpeed("0.01")->factor, 0.01);
  EXPECT_EQ(ParseSpeed("100")->factor, 100);
}

// A machine built with a speed no command line allows refuses to charge such time, rather
// than stopping its clock or overflowing it.
TEST(Speed, TheTimeChargeRefusesAbsurdAmounts) {
  for (const double factor : {0.0, -1.0, 1e-300, std::nan(""), 1e-9}) {
    ConsoleOptions options;
    options.speed = Speed{factor, false};
    EXPECT_THROW(
        {
          Console con(options);
          con.SetScreenMode(9);
        },
        FatalError)
        << factor;
  }
}

TEST(Frames, TheHostHearsSeventyFramesAnEmulatedSecond) {
  struct Counter : Host {
    void OnFrame(Console&) override { ++frames; }
    int frames = 0;
  } counter;
  Console con;
  con.SetHost(&counter);
  con.WaitSeconds(5);
  // 5 seconds are 91 ticks, exactly 5 seconds at 18.2 a second, so about 350 frames are due.
  EXPECT_NEAR(counter.frames, 91 / 18.2 * 70, 1.0);
}

TEST(ScreenChanges, TellWhichTextRowsChanged) {
  Console con;
  ChangeReader reader;
  reader.Take(con);
  EXPECT_TRUE(reader.Take(con).Empty());
  con.LocateCursor(5, 1);
  con.PutText("x");
  // A row takes 160 bytes, so this offset opens the tenth row, reported as 9 because spans count
  // from 0 while LocateCursor counts from 1.
  con.PokeVideo(160 * 9, 'y');
  const ScreenChangeSet changes = reader.Take(con);
  EXPECT_FALSE(changes.whole);
  EXPECT_EQ(changes.rows, (std::vector<RowSpan>{{4, 4}, {9, 9}}));
  con.PokeVideo(4000, 'z');  // past the visible page
  EXPECT_TRUE(reader.Take(con).Empty());
  con.SetTextSize(80, 43);
  EXPECT_TRUE(reader.Take(con).whole);
}

}  // namespace
}  // namespace kx
