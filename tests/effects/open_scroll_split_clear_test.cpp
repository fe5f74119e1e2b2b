/*
 * Runs the clearing routines OpenWindow, ScrollClear and SplitClear on an emulated console and
 * checks how each one gets to its result, not just the final screen. SetUpScreen marks the cells,
 * saves video memory and attaches an OpRecorder, which logs the scroll calls with their registers,
 * the screen as each call found it, and the clock reads and waits. A test then passes its
 * arguments by reference, compares the log with the expected steps, and checks cells inside and
 * outside the cleared area. The routines also zero or empty their arguments and leave colours 7 on
 * 0, which several tests check last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/conventions.h"
#include "effects/effects.h"
#include "effects/marks.h"
#include "support/machine.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using test::AttrAt;
using test::CharAt;
using test::CharIn;
using test::ColumnMark;
using test::OpRecorder;
using test::RowMark;

// Rows and columns count from 1 and all four edges are inclusive, as in the routines' own
// arguments. The registers count from 0, so the two differ by one.
struct Area {
  int16_t top, left, bottom, right;
  bool Holds(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
};

class ClearTest : public ::testing::Test {
 protected:
  // Tests call this again on the same console inside loops, so it rebuilds all they compare
  // against. The clock is not reset, which is why timed tests subtract a start value.
  void SetUpScreen(int columns, int rows) {
    con.SetTextSize(static_cast<int16_t>(columns), static_cast<int16_t>(rows));
    test::FillMarks(con);
    before = con.video_memory();
    // Colours 14 on 1 differ from the 7 on 0 expected on return, so ExpectReturnConvention cannot
    // pass just because nothing changed them.
    con.SetColors(14, 1);
    // Destroys the old recorder before the new one is built on the same console. Assignment alone
    // would build the new one first and destroy the old one after it.
    recorder.reset();
    recorder = std::make_unique<OpRecorder>(con);
  }

  // Blank means a space with attribute 0, not a space in the current colours. An ASSERT here
  // leaves only this helper, and the calling test goes on.
  void ExpectBlank(const Area& a) {
    for (int row = a.top; row <= a.bottom; ++row) {
      for (int column = a.left; column <= a.right; ++column) {
        ASSERT_EQ(CharAt(con, row, column), ' ') << row << "," << column;
        ASSERT_EQ(AttrAt(con, row, column), 0) << row << "," << column;
      }
    }
  }

  // Every cell that no area names holds what it held before the call.
  void ExpectUntouchedOutside(std::initializer_list<Area> areas) {
    for (int row = 1; row <= con.rows(); ++row) {
      for (int column = 1; column <= con.columns(); ++column) {
        bool inside = false;
        // Areas may overlap or touch; a cell is skipped as soon as one of them holds it.
        for (const Area& a : areas) inside = inside || a.Holds(row, column);
        if (inside) continue;
        ASSERT_EQ(CharAt(con, row, column), RowMark(row)) << row << "," << column;
        ASSERT_EQ(AttrAt(con, row, column), ColumnMark(column)) << row << "," << column;
      }
    }
  }

  void ExpectReturnConvention() {
    EXPECT_EQ(con.fore(), 7);
    EXPECT_EQ(con.back(), 0);
  }

  Console con;
  std::array<uint8_t, Console::kVideoBytes> before{};
  // Declared after con, so it is destroyed before the console it refers to.
  std::unique_ptr<OpRecorder> recorder;
};

// ---- OpenWindow and ScrollClear kind 1 behave alike ----

struct WholeAreaCall {
  const char* routine;
  // The signature is OpenWindow's. ScrollClear takes a kind as well, so an adapter supplies that.
  void (*run)(Console&, std::string&, int16_t&, int16_t&, int16_t&, int16_t&, int16_t&, float&);
};

void RunOpenWindow(Console& con, std::string& d, int16_t& lines, int16_t& t, int16_t& l, int16_t& b,
                   int16_t& r, float& pause) {
  OpenWindow(con, d, lines, t, l, b, r, pause);
}

// The kind is a local variable here, so its reset to 0 has to be checked here too; the tests
// cannot see it.
void RunScrollClearKind1(Console& con, std::string& d, int16_t& lines, int16_t& t, int16_t& l,
                         int16_t& b, int16_t& r, float& pause) {
  int16_t kind = 1;
  ScrollClear(con, kind, d, lines, t, l, b, r, pause);
  EXPECT_EQ(kind, 0);
}

const WholeAreaCall kWholeAreaRoutines[] = {{"OpenWindow", RunOpenWindow},
                                            {"ScrollClear kind 1", RunScrollClearKind1}};

TEST_F(ClearTest, WholeAreaScrollUpByOneTakesAStepPerRow) {
  for (const WholeAreaCall& routine : kWholeAreaRoutines) {
    SCOPED_TRACE(routine.routine);
    SetUpScreen(80, 25);
    std::string direction = "U";
    int16_t lines = 1, top = 8, left = 2, bottom = 12, right = 31;
    float pause = 0;
    routine.run(con, direction, lines, top, left, bottom, right, pause);

    // Rows 8 to 12 are five rows, and each step scrolls the area by one line, so five steps empty
    // it.
    ASSERT_EQ(recorder->calls.size(), 5u);
    for (const auto& call : recorder->calls) {
      // The high byte goes with the direction, 06 for up and 07 for down, and the low byte is the
      // line count.
      EXPECT_EQ(call.ax, 0x0601);
      EXPECT_EQ(call.bx, 0);
      // Corners are packed as row then column, counted from 0: top 8 and left 2 give 0x0701,
      // bottom 12 and right 31 give 0x0B1E.
      EXPECT_EQ(call.cx, 0x0701);
      EXPECT_EQ(call.dx, 0x0B1E);
    }
    // After the first step the old row 12 stands on row 11 and row 12 is blank.
    const auto& after_first = recorder->calls[1].screen;
    EXPECT_EQ(CharIn(after_first, 80, 11, 2), RowMark(12));
    EXPECT_EQ(CharIn(after_first, 80, 12, 31), ' ');
    ExpectBlank({8, 2, 12, 31});
    ExpectUntouchedOutside({{8, 2, 12, 31}});
    EXPECT_EQ(recorder->Count("ClockSeconds"), 0);  // a pause of 0 reads no clock
    EXPECT_EQ(direction, "");
    // The OR of the values is 0 only if each of them is 0.
    EXPECT_EQ(lines | top | left | bottom | right, 0);
    EXPECT_EQ(pause, 0.0f);
    ExpectReturnConvention();
  }
}

TEST_F(ClearTest, WholeAreaWithNoLinesBlanksAtOnceAndStillWaitsEveryStep) {
  for (const WholeAreaCall& routine : kWholeAreaRoutines) {
    SCOPED_TRACE(routine.routine);
    SetUpScreen(80, 25);
    std::string direction = "D";
    int16_t lines = 0, top = 14, left = 2, bottom = 18, right = 31;
    float pause = 0.1f;
    const double start = con.seconds();
    routine.run(con, direction, lines, top, left, bottom, right, pause);

    ASSERT_EQ(recorder->calls.size(), 5u);
    // A line count of 0 makes one call blank the whole area. The remaining four calls find it
    // blank already, but the step count still follows the rows, 14 to 18.
    EXPECT_EQ(recorder->calls[0].ax, 0x0700);
    for (int column = 2; column <= 31; ++column) {
      EXPECT_EQ(CharIn(recorder->calls[1].screen, 80, 14, column), ' ');
      EXPECT_EQ(CharIn(recorder->calls[1].screen, 80, 18, column), ' ');
    }
    EXPECT_EQ(recorder->Waits(0.1f), 5);
    // Five waits of 0.1 seconds each, one after every step.
    EXPECT_GE(con.seconds() - start, 0.5);
    ExpectBlank({14, 2, 18, 31});
    ExpectUntouchedOutside({{14, 2, 18, 31}});
  }
}

TEST_F(ClearTest, WholeAreaWithAnUnknownDirectionOnlyWaits) {
  for (const WholeAreaCall& routine : kWholeAreaRoutines) {
    // Covers a lower-case letter, no letter, two letters, and letters that mean nothing to these
    // routines. Rows 3 to 6 still give four steps, each with its wait but without a scroll.
    for (const char* letter : {"u", "", "UD", "L", "O"}) {
      SCOPED_TRACE(testing::Message() << routine.routine << " '" << letter << "'");
      SetUpScreen(80, 25);
      std::string direction = letter;
      int16_t lines = 1, top = 3, left = 1, bottom = 6, right = 80;
      float pause = 0.05f;
      routine.run(con, direction, lines, top, left, bottom, right, pause);
      EXPECT_TRUE(recorder->calls.empty());
      EXPECT_EQ(recorder->Waits(0.05f), 4);
      EXPECT_EQ(con.video_memory(), before);
      EXPECT_EQ(direction, "");
      ExpectReturnConvention();
    }
  }
}

TEST_F(ClearTest, WholeAreaWithBottomAboveTopTakesNoStep) {
  SetUpScreen(80, 25);
  std::string direction = "U";
  // From 12 to 8 there is no row to step through, so not even the pause is reached.
  int16_t lines = 1, top = 12, left = 1, bottom = 8, right = 80;
  float pause = 0.05f;
  OpenWindow(con, direction, lines, top, left, bottom, right, pause);
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_EQ(recorder->Count("ClockSeconds"), 0);
  EXPECT_EQ(con.video_memory(), before);
}

// ---- ScrollClear kind 2 ----

struct SplitCase {
  // The half is the row count divided by two, rounded up: 25 rows give 13, and 8 rows give 4.
  int16_t top, bottom, half;
};

TEST_F(ClearTest, SplitOutScrollsTheUpperPartUpAndTheLowerDownUntilBothAreBlank) {
  const SplitCase cases[] = {{1, 25, 13}, {1, 24, 12}, {1, 41, 21}, {2, 9, 4}, {11, 18, 4}};
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "rows " << c.top << " to " << c.bottom);
    // Needs 43 rows, since one case reaches down to row 41.
    SetUpScreen(80, 43);
    int16_t kind = 2, lines = 1, top = c.top, left = 35, bottom = c.bottom, right = 75;
    std::string direction = "O";
    float pause = 0;
    ScrollClear(con, kind, direction, lines, top, left, bottom, right, pause);

    // One step more than the half, because with an even count the upper part has half + 1 rows.
    // Rows 2 to 9 have half 4: the upper part is rows 2 to 6, and its five rows need five steps.
    const int steps = c.half + 1;
    ASSERT_EQ(recorder->calls.size(), static_cast<std::size_t>(2 * steps));
    // For rows 1 to 25 this is 25 - 13 + 1 = 13, so the lower part starts at row 14.
    const int upper_last = c.bottom - c.half + 1;
    for (int i = 0; i < steps; ++i) {
      // Each step logs two calls, upper part first, so even entries are upper and odd ones lower.
      const auto& upper = recorder->calls[static_cast<std::size_t>(2 * i)];
      const auto& lower = recorder->calls[static_cast<std::size_t>(2 * i + 1)];
      EXPECT_EQ(upper.ax, 0x0601);
      EXPECT_EQ(upper.cx, PackRowColumn(c.top, 35));
      EXPECT_EQ(upper.dx, PackRowColumn(upper_last, 75));
      EXPECT_EQ(lower.ax, 0x0701);
      EXPECT_EQ(lower.cx, PackRowColumn(upper_last + 1, 35));
      EXPECT_EQ(lower.dx, PackRowColumn(c.bottom, 75));
      EXPECT_EQ(upper.bx, 0);
    }
    // After one step the row next to the split line has moved away from it.
    const auto& after_first = recorder->calls[2].screen;
    EXPECT_EQ(CharIn(after_first, 80, upper_last - 1, 35), RowMark(upper_last));
    EXPECT_EQ(CharIn(after_first, 80, upper_last + 2, 35), RowMark(upper_last + 1));
    ExpectBlank({c.top, 35, c.bottom, 75});
    ExpectUntouchedOutside({{c.top, 35, c.bottom, 75}});
  }
}

TEST_F(ClearTest, SplitInScrollsTowardsTheSplitLine) {
  SetUpScreen(80, 25);
  int16_t kind = 2, lines = 1, top = 1, left = 1, bottom = 24, right = 80;
  std::string direction = "I";
  float pause = 0;
  ScrollClear(con, kind, direction, lines, top, left, bottom, right, pause);
  ASSERT_EQ(recorder->calls.size(), 26u);  // 13 steps: 13 rows above, 11 below
  EXPECT_EQ(recorder->calls[0].ax, 0x0701);
  EXPECT_EQ(recorder->calls[0].dx, PackRowColumn(13, 80));
  EXPECT_EQ(recorder->calls[1].ax, 0x0601);
  EXPECT_EQ(recorder->calls[1].cx, PackRowColumn(14, 1));
  // Entry 2 opens the second step, so its screen shows both parts moved once: blanks enter at rows
  // 1 and 24, and the rows beside the split line are pushed out there.
  const auto& after_first = recorder->calls[2].screen;
  EXPECT_EQ(CharIn(after_first, 80, 1, 1), ' ');
  EXPECT_EQ(CharIn(after_first, 80, 13, 1), RowMark(12));
  EXPECT_EQ(CharIn(after_first, 80, 14, 1), RowMark(15));
  EXPECT_EQ(CharIn(after_first, 80, 24, 1), ' ');
  ExpectBlank({1, 1, 24, 80});
  ExpectUntouchedOutside({{1, 1, 24, 80}});
}

TEST_F(ClearTest, SplitOfOneOrTwoRowsScrollsOnlyTheUpperPart) {
  for (int16_t rows : {1, 2}) {
    SCOPED_TRACE(rows);
    SetUpScreen(80, 25);
    int16_t kind = 2, lines = 1, top = 10, left = 5, bottom = static_cast<int16_t>(9 + rows),
            right = 20;
    std::string direction = "O";
    float pause = 0.05f;
    ScrollClear(con, kind, direction, lines, top, left, bottom, right, pause);
    // The upper part ends at bottom - 1 + 1, the bottom row itself, which leaves no rows below it
    // and so no second call per step.
    ASSERT_EQ(recorder->calls.size(), 2u);  // H = 1: two steps of the upper part alone
    EXPECT_EQ(recorder->calls[0].dx, PackRowColumn(9 + rows, 20));
    EXPECT_EQ(recorder->Waits(0.05f), 2);
    ExpectBlank({10, 5, static_cast<int16_t>(9 + rows), 20});
    ExpectUntouchedOutside({{10, 5, static_cast<int16_t>(9 + rows), 20}});
  }
}

TEST_F(ClearTest, SplitWithNoRowsOrAnUnknownDirectionScrollsNothingButWaits) {
  struct Case {
    int16_t top, bottom;
    const char* direction;
    // The number of steps taken, H + 1: rows 1 to 25 give 13 + 1 = 14. An unknown letter drops the
    // scrolls but not the steps.
    int waits;
  };
  const Case cases[] = {
      {10, 9, "O", 1},   // no rows: H = 0, one step
      {10, 6, "I", 0},   // H = -1: no step
      {1, 25, "U", 14},  // a kind 1 letter
      {1, 25, "o", 14}, {1, 25, "", 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << "-" << c.bottom << " '" << c.direction << "'");
    SetUpScreen(80, 25);
    int16_t kind = 2, lines = 1, top = c.top, left = 1, bottom = c.bottom, right = 80;
    std::string direction = c.direction;
    float pause = 0.05f;
    ScrollClear(con, kind, direction, lines, top, left, bottom, right, pause);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(recorder->Waits(0.05f), c.waits);
    EXPECT_EQ(con.video_memory(), before);
  }
}

TEST_F(ClearTest, UnknownKindScrollsNothingYetSetsBxAndReturnsAsUsual) {
  for (int16_t unknown : {0, 3, -1}) {
    SetUpScreen(80, 25);
    // A value other than 0 beforehand, so the 0 expected later shows that the routine wrote bx
    // even though it scrolled nothing.
    VideoRegisters(con).bx = 0x1234;
    int16_t kind = unknown, lines = 1, top = 1, left = 1, bottom = 25, right = 80;
    std::string direction = "U";
    float pause = 0.5f;
    ScrollClear(con, kind, direction, lines, top, left, bottom, right, pause);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(recorder->Count("ClockSeconds"), 0);
    EXPECT_EQ(con.video_memory(), before);
    EXPECT_EQ(VideoRegisters(con).bx, 0);
    EXPECT_EQ(kind | lines | top | left | bottom | right, 0);
    EXPECT_EQ(pause, 0.0f);
    EXPECT_EQ(direction, "");
    ExpectReturnConvention();
  }
}

TEST_F(ClearTest, ScrollClearOfFortyThreeRowsWithoutPauseTakesAFractionOfASecond) {
  SetUpScreen(80, 43);
  int16_t kind = 1, lines = 1, top = 1, left = 1, bottom = 43, right = 80;
  std::string direction = "D";
  float pause = 0;
  const double start = con.seconds();
  ScrollClear(con, kind, direction, lines, top, left, bottom, right, pause);
  const double elapsed = con.seconds() - start;
  // With no pause, the time comes from the scrolling itself. The bounds allow each of the 43 steps
  // roughly 5 to 23 milliseconds of emulated time.
  EXPECT_GE(elapsed, 0.2);
  EXPECT_LE(elapsed, 1.0);
  ExpectBlank({1, 1, 43, 80});
}

// ---- SplitClear ----

TEST_F(ClearTest, SplitClearScrollsFourStripsAStepPerRow) {
  SetUpScreen(80, 25);
  // The four strips together cover all 80 columns, two wide ones inside and a single column at
  // each edge. 25 rows times 4 strips gives the 100 calls.
  int16_t top = 1, bottom = 25, l1 = 2, r1 = 40, l2 = 41, r2 = 79, l3 = 1, r3 = 1, l4 = 80, r4 = 80;
  float pause = 0;
  VideoRegisters(con).bx = 0x4400;
  SplitClear(con, top, bottom, l1, r1, l2, r2, l3, r3, l4, r4, pause);
  ASSERT_EQ(recorder->calls.size(), 100u);
  // One entry per strip in call order: strips 1 and 3 go up, 2 and 4 go down. The corners count
  // from 0, so 0x1827 is row 25, column 40.
  const uint16_t functions[] = {0x0601, 0x0701, 0x0601, 0x0701};
  const uint16_t lefts[] = {1, 40, 0, 79};
  const uint16_t rights[] = {0x1827, 0x184E, 0x1800, 0x184F};
  for (std::size_t i = 0; i < recorder->calls.size(); ++i) {
    EXPECT_EQ(recorder->calls[i].ax, functions[i % 4]);
    EXPECT_EQ(recorder->calls[i].bx, 0);
    EXPECT_EQ(recorder->calls[i].cx, lefts[i % 4]);
    EXPECT_EQ(recorder->calls[i].dx, rights[i % 4]);
  }
  // After one step the one-column strips have moved like the wide ones.
  const auto& after_first = recorder->calls[4].screen;
  EXPECT_EQ(CharIn(after_first, 80, 1, 1), RowMark(2));
  EXPECT_EQ(CharIn(after_first, 80, 1, 80), ' ');
  EXPECT_EQ(CharIn(after_first, 80, 25, 80), RowMark(24));
  ExpectBlank({1, 1, 25, 80});
  EXPECT_EQ(top | bottom | l1 | r1 | l2 | r2 | l3 | r3 | l4 | r4, 0);
  EXPECT_EQ(pause, 0.0f);
  ExpectReturnConvention();
}

TEST_F(ClearTest, SplitClearLeavesColumnsOutsideTheStripsAndWaitsEveryStep) {
  SetUpScreen(80, 25);
  int16_t top = 5, bottom = 9, l1 = 1, r1 = 10, l2 = 21, r2 = 30, l3 = 41, r3 = 50, l4 = 61,
          r4 = 70;
  float pause = 0.05f;
  SplitClear(con, top, bottom, l1, r1, l2, r2, l3, r3, l4, r4, pause);
  EXPECT_EQ(recorder->calls.size(), 20u);
  // One wait per step, after all four strips, not one per strip: 5 waits against 20 calls.
  EXPECT_EQ(recorder->Waits(0.05f), 5);
  const Area strips[] = {{5, 1, 9, 10}, {5, 21, 9, 30}, {5, 41, 9, 50}, {5, 61, 9, 70}};
  for (const Area& strip : strips) ExpectBlank(strip);
  ExpectUntouchedOutside({strips[0], strips[1], strips[2], strips[3]});
}

TEST_F(ClearTest, OverlappingStripsScrollWhatTheEarlierOnesLeft) {
  SetUpScreen(80, 25);
  // Strip 2 covers strip 1's columns: each step scrolls them up and then down again, which
  // blanks only their top row and puts the others back where they were.
  int16_t top = 1, bottom = 3, l1 = 1, r1 = 10, l2 = 1, r2 = 10, l3 = 30, r3 = 30, l4 = 31, r4 = 31;
  float pause = 0;
  SplitClear(con, top, bottom, l1, r1, l2, r2, l3, r3, l4, r4, pause);
  // The screen after one step and the final one must agree, because repeating the up and down pair
  // on these rows changes nothing more.
  for (const auto& call : {recorder->calls[4].screen, con.video_memory()}) {
    EXPECT_EQ(CharIn(call, 80, 1, 1), ' ');
    EXPECT_EQ(CharIn(call, 80, 2, 10), RowMark(2));
    EXPECT_EQ(CharIn(call, 80, 3, 10), RowMark(3));
  }
  ExpectBlank({1, 30, 3, 31});
  // Columns 1 to 10 are left out here because their top row is blank; the loop above samples them
  // instead.
  ExpectUntouchedOutside({{1, 1, 3, 10}, {1, 30, 3, 31}});
}

}  // namespace
}  // namespace kx
