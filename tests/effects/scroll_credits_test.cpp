/*
 * Checks the rolling credits by recording what ScrollCredits does to a console: its video BIOS
 * calls with the screen as it stood at the call, its cursor placements, and the times of its
 * waits. Roll starts the routine from another text size and other colours, so the tests show that
 * it sets up its own 40 x 25 screen. The expected order is a write and a scroll for each table
 * row, then a wait, then the paired scrolls that close the screen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "effects/conventions.h"
#include "effects/effects.h"
#include "support/machine.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using test::AttrAt;
using test::CharAt;
using test::CharIn;

constexpr std::size_t kRollCalls = kCreditRows;
// The close takes 14 steps of two calls, one moving the upper part down and one moving the lower
// part up.
constexpr std::size_t kClosingCalls = 2 * 14;

// The division rounds down: 7 characters give 33 / 2 = 16, 14 give 13 and an empty text gives 20.
// A text longer than 38 characters would give column 0 or less.
int CentredColumn(const char* text) {
  return (40 - static_cast<int>(std::strlen(text))) / 2;
}

// Row and column of every LocateCursor.
std::vector<std::pair<int, int>> Placed(const test::OpRecorder& recorder) {
  std::vector<std::pair<int, int>> placed;
  for (const test::Op* op : recorder.Named("LocateCursor")) {
    placed.emplace_back(static_cast<int>(op->args[0].i), static_cast<int>(op->args[1].i));
  }
  return placed;
}

class ScrollCreditsTest : public ::testing::Test {
 protected:
  void Roll(float seconds) {
    con.SetTextSize(80, 43);
    con.SetColors(12, 3);
    pause = seconds;
    ScrollCredits(con, pause);
  }

  Console con;
  test::OpRecorder recorder{con};
  float pause = 0;
};

TEST_F(ScrollCreditsTest, RollsEveryRowWithOneSettingOfTheRecordThenClosesTheScreen) {
  Roll(0);
  ASSERT_EQ(recorder.calls.size(), kRollCalls + kClosingCalls);
  for (std::size_t k = 0; k < kRollCalls; ++k) {
    const auto& call = recorder.calls[k];
    // Function 6 in the high byte scrolls up, here by one line. The corners are zero-based, so
    // 0x1827 is row 24, column 39, the last cell of a 40 x 25 screen, and bx 0 fills the freed row
    // with attribute 0.
    EXPECT_EQ(call.ax, 0x0601);
    EXPECT_EQ(call.bx, 0);
    EXPECT_EQ(call.cx, 0);
    EXPECT_EQ(call.dx, 0x1827);
  }
  // The close is the split-in scroll of rows 1 to 25: 13 rows down, 12 up.
  EXPECT_EQ(recorder.calls[kRollCalls].ax, 0x0701);
  EXPECT_EQ(recorder.calls[kRollCalls].dx, PackRowColumn(13, 40));
  EXPECT_EQ(recorder.calls[kRollCalls + 1].ax, 0x0601);
  EXPECT_EQ(recorder.calls[kRollCalls + 1].cx, PackRowColumn(14, 1));
}

TEST_F(ScrollCreditsTest, WritesEachRowCentredOnTheBottomRowInItsColours) {
  Roll(0);
  const CreditRow* table = CreditsTable();
  const auto placed = Placed(recorder);
  ASSERT_EQ(placed.size(), static_cast<std::size_t>(kCreditRows));
  for (int k = 0; k < kCreditRows; ++k) {
    EXPECT_EQ(placed[static_cast<std::size_t>(k)], std::make_pair(25, CentredColumn(table[k].text)))
        << k;
  }
  EXPECT_EQ(placed.front().second, 16);           // "BIGFONT"
  EXPECT_EQ(placed[kCreditRows - 2].second, 13);  // "END OF CREDITS"
  EXPECT_EQ(placed.back().second, 20);            // the closing blank row
}

TEST_F(ScrollCreditsTest, LeavesTheLastTwentyFourRowsOnScreenBeforeTheClose) {
  Roll(0);
  const CreditRow* table = CreditsTable();
  const auto& screen = recorder.calls[kRollCalls].screen;
  for (int row = 1; row <= 24; ++row) {
    // A table row is written on row 25 and then scrolled up once, so when the close begins the
    // last one stands on row 24 and row 1 holds index kCreditRows - 24. The snapshot shows the
    // screen before the first closing scroll moves it.
    const CreditRow& credit = table[kCreditRows - 24 + row - 1];
    const int first = CentredColumn(credit.text);
    const int length = static_cast<int>(std::strlen(credit.text));
    const uint8_t attribute = static_cast<uint8_t>((credit.back % 8) * 16 + credit.fore);
    for (int column = 1; column <= 40; ++column) {
      const bool in_text = column >= first && column < first + length;
      const std::size_t at = static_cast<std::size_t>(((row - 1) * 40 + column - 1) * 2);
      const uint8_t expected = in_text ? static_cast<uint8_t>(credit.text[column - first]) : ' ';
      ASSERT_EQ(screen[at], expected) << row << "," << column;
      ASSERT_EQ(screen[at + 1], in_text ? attribute : 0) << row << "," << column;
    }
  }
  EXPECT_EQ(CharIn(screen, 40, 23, 13), 'E');
  for (int column = 1; column <= 40; ++column) EXPECT_EQ(CharIn(screen, 40, 25, column), ' ');
}

TEST_F(ScrollCreditsTest, EndsOnAnEmptyFortyColumnScreenInSevenOnZero) {
  Roll(0);
  EXPECT_EQ(con.mode(), 0);
  EXPECT_EQ(con.ScreenColumns(), 40);
  EXPECT_EQ(con.ScreenRows(), 25);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) {
      ASSERT_EQ(CharAt(con, row, column), ' ') << row << "," << column;
      ASSERT_EQ(AttrAt(con, row, column), 0) << row << "," << column;
    }
  }
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
  EXPECT_EQ(pause, 0.0f);
}

TEST_F(ScrollCreditsTest, EachLineStaysForThePauseThenTheScreenWaitsFourSeconds) {
  Roll(0.5f);
  const auto placings = recorder.Named("LocateCursor");
  ASSERT_FALSE(placings.empty());
  const double roll_start = placings.front()->seconds;
  std::vector<double> waits;  // when each WaitSeconds began
  for (const test::Op* op : recorder.Named("WaitSeconds")) waits.push_back(op->seconds);
  ASSERT_EQ(waits.size(), 2u);
  const double roll = waits[1] - roll_start;
  // The bounds take 92 rows at half a second, 46 seconds together, and let each pause overrun by
  // up to two timer ticks of 1 / 18.2 second, which allows about 56.1 seconds.
  EXPECT_GE(roll, 92 * 0.5 - 0.06);
  EXPECT_LE(roll, 92 * (0.5 + 2 / 18.2));
  const double wait_and_close = recorder.ops.back().seconds - waits[1];
  EXPECT_GE(wait_and_close, 4.0);
  EXPECT_LE(wait_and_close, 4.0 + 14 * (0.01 + 2 / 18.2) + 0.1);
}

// Presses a key at every display frame.
class KeyEveryFrame : public Host {
 public:
  void OnFrame(Console& con) override { con.PressKey({'x', 45, true}); }
};

TEST_F(ScrollCreditsTest, KeysCutOnlyTheFourSecondWaitShort) {
  KeyEveryFrame host;
  con.SetHost(&host);
  Roll(0.1f);
  con.SetHost(nullptr);
  ASSERT_EQ(recorder.calls.size(), kRollCalls + kClosingCalls);
  std::size_t last_roll_call = 0;
  std::size_t second_wait = 0;
  for (std::size_t i = 0, seen = 0; i < recorder.ops.size(); ++i) {
    // The && stops at the name test, so seen counts BIOS calls only and this picks the last scroll
    // of the roll, not one of the close.
    if (recorder.ops[i].name == "CallVideoBios" && ++seen == kRollCalls) last_roll_call = i;
    if (recorder.ops[i].name == "WaitSeconds") second_wait = i;
  }
  // The next operation begins when the wait is over; there is one, because the closing scrolls
  // follow.
  const double after_wait =
      recorder.ops[second_wait + 1].seconds - recorder.ops[second_wait].seconds;
  EXPECT_GT(second_wait, last_roll_call);
  EXPECT_LT(after_wait, 0.1);
}

}  // namespace
}  // namespace kx
