#include <gtest/gtest.h>

#include "effects/effects.h"
#include "effects/pixels.h"
#include "support/machine.h"

namespace kx {
namespace {

using test::CountOther;

constexpr int16_t kFore = 14;
constexpr int16_t kEdge = 4;

// "A" has only its last pixel column set, in rows 0 and 7, so every run ends a row and its
// edge box falls at the left of the next row; "B" is blank; "C" has one pixel at the left
// of row 0, so its edge box follows in the same row.
Font TestRomFont() {
  Font font;
  font.height = 8;
  font.rows.assign(256 * 8, 0);
  font.rows['A' * 8 + 0] = 0x01;
  font.rows['A' * 8 + 7] = 0x01;
  font.rows['C' * 8 + 0] = 0x80;
  return font;
}

struct BigFontCall {
  std::string text;
  int16_t fore = kFore;
  int16_t edge = kEdge;
  int16_t x = 0;
  int16_t y = 0;
  int16_t x_size = 1;
  int16_t y_size = 0;
  int16_t spacing = 0;
  int16_t y_step = 0;
  void Run(Console& con) { BigFont(con, text, fore, edge, x, y, x_size, y_size, spacing, y_step); }
  bool Cleared() const {
    return text.empty() && fore == 0 && edge == 0 && x == 0 && y == 0 && x_size == 0 &&
           y_size == 0 && spacing == 0 && y_step == 0;
  }
};

class BigFontTest : public ::testing::Test {
 protected:
  BigFontTest() {
    ConsoleOptions options;
    options.font8 = &font_;
    con_ = std::make_unique<Console>(options);
    con_->SetScreenMode(9);
  }
  Console& con() { return *con_; }
  // Pixels of the screen not black.
  int Drawn() { return CountOther(con(), 0, 0, 639, 349, 0); }
  // The run [x1, x2] on pixel row y holds colour, with black on both sides.
  ::testing::AssertionResult Span(int x1, int x2, int y, int colour) {
    if (CountOther(con(), x1, y, x2, y, colour) != 0) {
      return ::testing::AssertionFailure()
             << "row " << y << " not " << colour << " over " << x1 << ".." << x2;
    }
    if (con().pixel(x1 - 1, y) != 0 || con().pixel(x2 + 1, y) != 0) {
      return ::testing::AssertionFailure() << "row " << y << " reaches past " << x1 << ".." << x2;
    }
    return ::testing::AssertionSuccess();
  }

  Font font_ = TestRomFont();
  std::unique_ptr<Console> con_;
};

TEST_F(BigFontTest, BoxesSpanTheirWidthRoundedHalfToEven) {
  struct Case {
    int16_t x_size;
    int16_t x;
    int set_span;   // a set box covers x to x + set_span
    int edge_span;  // an edge box covers x to x + edge_span
  };
  const Case cases[] = {{1, 100, 2, 1},  {2, 100, 4, 2},    {3, 100, 6, 3},
                        {4, 100, 8, 4},  {5, 100, 10, 5},   {6, 100, 12, 6},
                        {7, 100, 14, 7}, {10, 100, 20, 10}, {10, 101, 19, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "XSize " << c.x_size << " at x " << c.x);
    con().ClearScreen();
    BigFontCall call{.text = "A", .x = c.x, .y = 20, .x_size = c.x_size, .y_size = 2};
    call.Run(con());
    const int set_x = c.x + 14 * c.x_size;  // column 7 at a pitch of 2 x XSize
    for (int y = 20; y <= 22; ++y) EXPECT_TRUE(Span(set_x, set_x + c.set_span, y, kFore));
    for (int y = 23; y <= 25; ++y) EXPECT_TRUE(Span(c.x, c.x + c.edge_span, y, kEdge));
    for (int y = 41; y <= 43; ++y) EXPECT_TRUE(Span(set_x, set_x + c.set_span, y, kFore));
    EXPECT_EQ(con().pixel(set_x, 19), 0);
    EXPECT_EQ(con().pixel(set_x, 44), 0);
    EXPECT_EQ(Drawn(), 3 * (2 * (c.set_span + 1) + (c.edge_span + 1)));
  }
}

TEST_F(BigFontTest, EdgeBoxRecoloursTheLastColumnOfTheRun) {
  BigFontCall call{.text = "C", .x = 100, .y = 30, .x_size = 3};
  call.Run(con());
  EXPECT_EQ(CountOther(con(), 100, 30, 105, 30, kFore), 0);
  EXPECT_EQ(CountOther(con(), 106, 30, 109, 30, kEdge), 0);
  EXPECT_EQ(Drawn(), 10);
}

TEST_F(BigFontTest, RunFlagCarriesAcrossRowsAndLetters) {
  BigFontCall call{.text = "AB", .x = 100, .y = 50, .spacing = 4, .y_step = 3};
  call.Run(con());
  EXPECT_TRUE(Span(114, 116, 50, kFore));
  EXPECT_TRUE(Span(100, 101, 51, kEdge));  // the run that ended row 0
  EXPECT_TRUE(Span(114, 116, 57, kFore));
  EXPECT_TRUE(Span(120, 121, 53, kEdge));  // A's last row ends a run into B's first
  EXPECT_EQ(con().pixel(100, 50), 0);      // no run before the first pixel
  EXPECT_EQ(Drawn(), 10);
}

TEST_F(BigFontTest, NegativeSpacingStacksTheLettersYStepApart) {
  BigFontCall call{.text = "AA", .x = 100, .y = 50, .spacing = -16, .y_step = 20};
  call.Run(con());
  for (int top : {50, 70}) {
    EXPECT_TRUE(Span(114, 116, top, kFore));
    EXPECT_TRUE(Span(100, 101, top + 1, kEdge));
    EXPECT_TRUE(Span(114, 116, top + 7, kFore));
  }
  EXPECT_TRUE(con().pixel(100, 70) == kEdge);  // carried from the first letter's last row
  EXPECT_EQ(Drawn(), 3 * 4 + 2 * 3);
}

TEST_F(BigFontTest, LeavesEveryArgumentClearedColoursResetAndOneBeep) {
  for (const char* text : {"ABA", ""}) {
    SCOPED_TRACE(text);
    Console& machine = con();
    machine.ClearScreen();
    machine.SetColors(3, 0);
    const std::size_t tones = machine.tones().size();
    BigFontCall call{
        .text = text, .x = 10, .y = 200, .x_size = 2, .y_size = 1, .spacing = 2, .y_step = -7};
    call.Run(machine);
    EXPECT_TRUE(call.Cleared());
    EXPECT_EQ(machine.fore(), 7);
    EXPECT_EQ(machine.back(), 0);
    ASSERT_EQ(machine.tones().size(), tones + 1);
    const Tone& beep = machine.tones().back();
    EXPECT_EQ(beep.frequency, 2000);
    EXPECT_EQ(beep.end - beep.start, kUnitsPerTick);
    if (std::string(text).empty()) {
      EXPECT_EQ(Drawn(), 0);
    }
  }
}

}  // namespace
}  // namespace kx
