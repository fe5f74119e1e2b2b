#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "effects/effects.h"
#include "effects/pixels.h"

namespace kx {
namespace {

using Palette = std::array<uint8_t, 16>;

constexpr Palette kMode9Default = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Every step ends in a Delay, whose first clock reading sees the palette the step left; the
// distinct palettes seen at clock readings are therefore the steps' palettes, in order.
class StepRecorder : public Tracer {
 public:
  explicit StepRecorder(const Console& con) : con_(con) {}
  void Record(double, std::string_view op, const std::vector<TraceValue>&,
              const TraceValue&) override {
    if (op == "ClockSeconds") {
      if (steps.empty() || steps.back() != con_.palette()) steps.push_back(con_.palette());
      ++clock_reads;
    }
  }
  std::vector<Palette> steps;
  int clock_reads = 0;

 private:
  const Console& con_;
};

class FadeOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    con_.SetScreenMode(9);
    for (int16_t attribute = 0; attribute < 16; ++attribute) {
      con_.FillBox(attribute * 40, 0, attribute * 40 + 39, 349, attribute);
    }
    con_.SetColors(14);
    con_.SetTracer(&recorder_);
  }
  void ExpectFinalState(float pause) {
    EXPECT_EQ(pause, 0.0f);
    EXPECT_EQ(test::CountOther(con_, 0, 0, 639, con_.pixel_height() - 1, 0), 0);
    EXPECT_EQ(con_.fore(), 7);
    EXPECT_EQ(con_.back(), 0);
  }

  Console con_;
  StepRecorder recorder_{con_};
};

TEST_F(FadeOutTest, BrightColoursDimThenEverythingGoesDark) {
  float pause = 0.01f;
  FadeOut(con_, pause);
  ASSERT_EQ(recorder_.steps.size(), 14u);
  for (int i = 9; i <= 15; ++i) {
    SCOPED_TRACE(i);
    const Palette& first = recorder_.steps[static_cast<std::size_t>(i - 9)];
    for (int entry = 0; entry < 16; ++entry) {
      const auto at = static_cast<std::size_t>(entry);
      const bool bright_done = entry >= 9 && entry <= i;
      const bool dark_done = entry >= 1 && entry <= i - 8;
      const int expected = bright_done ? entry - 8 : dark_done ? 8 : kMode9Default[at];
      EXPECT_EQ(first[at], expected) << "pass 1, entry " << entry;
    }
    const Palette& second = recorder_.steps[static_cast<std::size_t>(i - 2)];
    EXPECT_EQ(second[static_cast<std::size_t>(i)], 8);
    EXPECT_EQ(second[static_cast<std::size_t>(i - 8)], 0);
  }
  // An attribute 12 pixel, by the fourth step of each pass.
  EXPECT_EQ(recorder_.steps[3][12], 4);
  EXPECT_EQ(recorder_.steps[10][12], 8);
  const Palette& last = recorder_.steps.back();
  for (int entry = 1; entry < 16; ++entry) {
    if (entry == 8) continue;
    EXPECT_EQ(last[static_cast<std::size_t>(entry)], entry < 8 ? 0 : 8) << entry;
  }
  EXPECT_EQ(last[0], 0);
  EXPECT_EQ(last[8], 56);  // dark grey stays until the screen is cleared
  EXPECT_EQ(con_.palette(), kMode9Default);
  ExpectFinalState(pause);
}

TEST_F(FadeOutTest, WithoutPauseReadsNoClockAndEndsTheSame) {
  float pause = 0.0f;
  FadeOut(con_, pause);
  EXPECT_EQ(recorder_.clock_reads, 0);
  EXPECT_EQ(con_.palette(), kMode9Default);
  ExpectFinalState(pause);
}

TEST(FadeOut, InModeEightRestoresThatModesPalette) {
  Console con;
  con.SetScreenMode(8);
  con.FillBox(0, 0, 639, 199, 12);
  float pause = 0.0f;
  FadeOut(con, pause);
  for (int entry = 0; entry < 16; ++entry) {
    EXPECT_EQ(con.palette()[static_cast<std::size_t>(entry)], entry);
  }
  EXPECT_EQ(test::CountOther(con, 0, 0, 639, 199, 0), 0);
}

}  // namespace
}  // namespace kx
