/*
 * Runs FadeOut and checks the palettes it passes through as well as the state it leaves. The
 * fixture paints all 16 attributes, then hooks a recorder to the console so that clock readings
 * sample the palette into steps_. This needs a pause above zero: without one no clock is read and
 * only the end state can be checked.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

#include "effects/effects.h"
#include "effects/pixels.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using Palette = std::array<uint8_t, 16>;

constexpr Palette kMode9Default = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

class FadeOutTest : public ::testing::Test {
 protected:
  // Sixteen bands of 40 pixels fill the 640-pixel width. The recorder is attached last, so the
  // drawing is not recorded.
  void SetUp() override {
    con_.SetScreenMode(9);
    for (int16_t attribute = 0; attribute < 16; ++attribute) {
      con_.FillBox(attribute * 40, 0, attribute * 40 + 39, 349, attribute);
    }
    con_.SetColors(14);
    recorder_.emplace(con_);
    recorder_->on_op = [this](const test::Op& op) {
      if (op.name == "ClockSeconds") NoteStep();
    };
  }
  // Every step ends in a Delay, whose first clock reading sees the palette the step left; the
  // distinct palettes seen at clock readings are therefore the steps' palettes, in order.
  void NoteStep() {
    // A wait can read the clock several times with the same palette, so repeats of the latest one
    // are dropped.
    if (steps_.empty() || steps_.back() != con_.palette()) steps_.push_back(con_.palette());
  }
  void ExpectFinalState(float pause) {
    EXPECT_EQ(pause, 0.0f);
    EXPECT_EQ(test::CountOther(con_, 0, 0, 639, con_.pixel_height() - 1, 0), 0);
    EXPECT_EQ(con_.fore(), 7);
    EXPECT_EQ(con_.back(), 0);
  }

  Console con_;
  std::vector<Palette> steps_;
  // Declared last, so it is destroyed before the console it was built on and the steps its
  // callback fills.
  std::optional<test::OpRecorder> recorder_;
};

TEST_F(FadeOutTest, BrightColoursDimThenEverythingGoesDark) {
  float pause = 0.01f;
  FadeOut(con_, pause);
  ASSERT_EQ(steps_.size(), 14u);
  for (int i = 9; i <= 15; ++i) {
    SCOPED_TRACE(i);
    const Palette& first = steps_[static_cast<std::size_t>(i - 9)];
    for (int entry = 0; entry < 16; ++entry) {
      const auto at = static_cast<std::size_t>(entry);
      const bool bright_done = entry >= 9 && entry <= i;
      const bool dark_done = entry >= 1 && entry <= i - 8;
      // At i = 11, entries 9 to 11 hold 1 to 3, entries 1 to 3 hold 8 and the rest their defaults.
      const int expected = bright_done ? entry - 8 : dark_done ? 8 : kMode9Default[at];
      EXPECT_EQ(first[at], expected) << "pass 1, entry " << entry;
    }
    // Each pass has seven steps, so the second starts at index 7: i = 12 is steps_[10], where
    // entry 12 is 8 and entry 4 is 0.
    const Palette& second = steps_[static_cast<std::size_t>(i - 2)];
    EXPECT_EQ(second[static_cast<std::size_t>(i)], 8);
    EXPECT_EQ(second[static_cast<std::size_t>(i - 8)], 0);
  }
  // An attribute 12 pixel, by the fourth step of each pass.
  EXPECT_EQ(steps_[3][12], 4);
  EXPECT_EQ(steps_[10][12], 8);
  const Palette& last = steps_.back();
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
  EXPECT_EQ(recorder_->Count("ClockSeconds"), 0);
  EXPECT_EQ(con_.palette(), kMode9Default);
  ExpectFinalState(pause);
}

TEST(FadeOut, InModeEightRestoresThatModesPalette) {
  Console con;
  con.SetScreenMode(8);
  con.FillBox(0, 0, 639, 199, 12);
  float pause = 0.0f;
  FadeOut(con, pause);
  // Here each entry's default is its own number, unlike mode 9, so restoring the wrong table would
  // show.
  for (int entry = 0; entry < 16; ++entry) {
    EXPECT_EQ(con.palette()[static_cast<std::size_t>(entry)], entry);
  }
  EXPECT_EQ(test::CountOther(con, 0, 0, 639, 199, 0), 0);
}

}  // namespace
}  // namespace kx
