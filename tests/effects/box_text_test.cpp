/*
 * Places lists of coloured lines in a box and checks their rows, columns, attributes and the order
 * of the console operations. A test fills a TextArgs through Add and passes it to BoxText with
 * Place; the call clears the arguments and arrays, so a TextArgs serves for one call. The fixture
 * paints the screen in lower-case letters, against which upper-case test lines and untouched cells
 * stand out.
 */
#include <gtest/gtest.h>

#include "effects/boxes_support.h"
#include "effects/conventions.h"
#include "effects/effects.h"
#include "support/machine.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using boxes_test::Cells;
using boxes_test::FatalKindOf;
using test::AttrAt;
using test::CharAt;

// The caller's side of a BoxText call, with arrays shaped as the demonstration's.
struct TextArgs {
  int16_t TRow = 12, LClm = 7, BRow = 14, RClm = 33;
  std::string TextPos = "FC";
  // Both arrays run from index 0 to 10, but lines are counted from 1, so ten lines fit and element
  // 0 stays unused by Add.
  NumberArray LineClr{0, 10};
  TextArray LineText{0, 10};
  int16_t LineCount = 0;
  void Add(int16_t clr, const std::string& text) {
    ++LineCount;
    LineClr[LineCount] = clr;
    LineText[LineCount] = text;
  }
};

void Place(Console& con, TextArgs& a) {
  BoxText(con, a.TRow, a.LClm, a.BRow, a.RClm, a.TextPos, a.LineClr, a.LineText, a.LineCount);
}

class BoxTextTest : public ::testing::Test {
 protected:
  void SetUp() override { boxes_test::PaintCells(con, 0x07); }
  Console con;
};

// With TRow 12, an F code starts at row 13 and an S code at row 14. L starts at column 8, just
// inside the left edge, while C centres between columns 7 and 33.
struct PlacementCase {
  std::string pos;
  int row, column;  // of line 1, "ABCDEFGHIJKL" in the box rows 12 to 14, columns 7 to 33
};

TEST_F(BoxTextTest, PlacementCodeChoosesTheFirstRowAndTheAlignment) {
  // The whole code must match in upper case. A wrong case, a missing letter or an extra one all
  // fall back to row 1, centred.
  const PlacementCase cases[] = {
      {"FC", 13, 15}, {"FL", 13, 8}, {"SC", 14, 15}, {"SL", 14, 8},
      {"fc", 1, 15},  {"C", 1, 15},  {"", 1, 15},    {"FCX", 1, 15},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE("\"" + c.pos + "\"");
    boxes_test::PaintCells(con, 0x07);
    TextArgs a;
    a.TextPos = c.pos;
    a.Add(0x1E, "ABCDEFGHIJKL");
    Place(con, a);
    EXPECT_EQ(Cells(con, c.row, c.column, 12), "ABCDEFGHIJKL");
    EXPECT_NE(Cells(con, c.row, c.column - 1, 1), "A");
    EXPECT_EQ(AttrAt(con, c.row, c.column - 1), 0x07);
    EXPECT_EQ(AttrAt(con, c.row, c.column + 12), 0x07);
  }
}

TEST_F(BoxTextTest, LinesGoOnePerRowWithoutRegardToTheBoxHeight) {
  TextArgs a;
  // The box has only rows 12 and 13, yet the three lines go to rows 13, 14 and 15, past its bottom
  // edge.
  a.TRow = 12, a.LClm = 32, a.BRow = 13, a.RClm = 60, a.TextPos = "FL";
  a.Add(0x70, "one");
  a.Add(0x70, "three");
  a.Add(0x70, "x");
  Place(con, a);
  EXPECT_EQ(Cells(con, 13, 33, 3), "one");
  EXPECT_EQ(Cells(con, 14, 33, 5), "three");
  EXPECT_EQ(Cells(con, 15, 33, 1), "x");
}

TEST_F(BoxTextTest, CentringLeansHalfACellRight) {
  struct Case {
    std::string line;
    int column;
  } cases[] = {{"ABCDEFGHIJKL", 15}, {"ABCDEFGHIJK", 15}, {"", 21}, {Repeat(27, 'w'), 7}};
  // The box is 27 cells wide. Twelve letters leave 15 spare, 8 of them on the left, so the line
  // starts at 7 + 8 = 15; eleven leave 16 and start there too. A full 27 letters start on the left
  // edge itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    boxes_test::PaintCells(con, 0x07);
    test::OpRecorder recorder(con);
    TextArgs a;
    a.Add(0x1E, c.line);
    Place(con, a);
    // The cursor position is checked rather than the screen, since an empty line leaves nothing to
    // see.
    EXPECT_EQ(recorder.Lines({"LocateCursor"}),
              std::vector<std::string>{"LocateCursor(13," + std::to_string(c.column) + ")"});
  }
}

struct ColourCase {
  std::string pos;
  int16_t code;
  int attr;
};

TEST_F(BoxTextTest, CentredLinesRoundTheForegroundLeftLinesTruncateIt) {
  // A code holds the foreground as code / 16 and the background as code mod 16. For 204 that is
  // 12.75 and 12: centring rounds the foreground to 13, left alignment cuts it to 12. The screen
  // shows the background's low three bits, and a foreground of 16 or more sets the blink bit, 128.
  const ColourCase cases[] = {
      {"FC", 204, 4 * 16 + 13},                   // 12.75 rounds up; background 12 shows as 4
      {"FL", 204, 4 * 16 + 12}, {"SC", 200, 12},  // 12.5 goes to the even 12
      {"SL", 200, 12},          {"FC", 216, 14},  // 13.5 goes to the even 14
      {"FL", 216, 13},          {"FC", 36, 4 * 16 + 2},
      {"xx", 30, 6 * 16 + 2},                          // unmatched codes centre and round
      {"SL", 30, 6 * 16 + 1},   {"FC", 328, 128 + 4},  // 20.5 stays 20: blinking red
      {"FC", 344, 128 + 6},                            // 21.5 goes to 22: blinking brown
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.pos + " " + std::to_string(c.code));
    TextArgs a;
    a.TextPos = c.pos;
    a.Add(c.code, "Q");
    Place(con, a);
    const int row = c.pos == "xx" ? 1 : (c.pos[0] == 'F' ? 13 : 14);
    // A single centred character leaves 26 spare cells, 13 on the left, so it stands at column 7 +
    // 13 = 20.
    const int column = c.pos[1] == 'L' ? 8 : 20;
    EXPECT_EQ(CharAt(con, row, column), 'Q');
    EXPECT_EQ(AttrAt(con, row, column), c.attr);
  }
}

TEST_F(BoxTextTest, EachLineIsColouredPlacedThenWritten) {
  TextArgs a;
  a.TextPos = "SL";
  a.Add(0x2F, "ab");
  a.Add(0x13, "c");
  test::OpRecorder recorder(con);
  Place(con, a);
  // 0x2F is 47, and 47 / 16 cut down gives foreground 2, with 15 left as background. The closing
  // SetColors(7,0) comes once, after the last line.
  const std::vector<std::string> expected = {
      "SetColors(2,15)",    "LocateCursor(14,8)", "PutText(\"ab\")", "SetColors(1,3)",
      "LocateCursor(15,8)", "PutText(\"c\")",     "SetColors(7,0)",
  };
  EXPECT_EQ(recorder.Lines(), expected);
}

TEST_F(BoxTextTest, EmptiesBothArraysAndClearsTheArguments) {
  // With a count of zero nothing is written, but the arrays and arguments are still cleared.
  for (const int lines : {0, 2}) {
    SCOPED_TRACE(std::to_string(lines) + " lines");
    boxes_test::PaintCells(con, 0x07);
    const std::string row13 = test::RowText(con, 13);
    TextArgs a;
    // Elements 0 and 10 lie outside the counted lines; filling them shows that the whole array is
    // emptied, not just the part in use.
    a.LineClr[0] = 99, a.LineText[0] = "zero";
    a.LineClr[10] = 98, a.LineText[10] = "ten";
    a.Add(0x1E, "first");
    a.Add(0x1E, "second");
    // Replaces the count that Add has raised to 2.
    a.LineCount = static_cast<int16_t>(lines);
    con.SetColors(5, 6);
    Place(con, a);
    if (lines == 0) {
      EXPECT_EQ(test::RowText(con, 13), row13);
    }
    for (int i = 0; i <= 10; ++i) {
      EXPECT_EQ(a.LineClr[i], 0) << i;
      EXPECT_EQ(a.LineText[i], "") << i;
    }
    // Emptying resets the elements but keeps the arrays' bounds.
    EXPECT_EQ(a.LineClr.Lower(), 0);
    EXPECT_EQ(a.LineClr.Upper(), 10);
    EXPECT_EQ(a.LineText.Upper(), 10);
    EXPECT_EQ(a.TRow, 0);
    EXPECT_EQ(a.LClm, 0);
    EXPECT_EQ(a.BRow, 0);
    EXPECT_EQ(a.RClm, 0);
    EXPECT_EQ(a.TextPos, "");
    EXPECT_EQ(a.LineCount, 0);
    EXPECT_EQ(con.fore(), 7);
    EXPECT_EQ(con.back(), 0);
  }
}

TEST_F(BoxTextTest, ACountPastTheArraysOrALineOffTheScreenIsFatal) {
  // The first case starts at row 3 and has room for all its lines, so only reading element 11 can
  // fail. The second box is narrower than its 40 letters, which puts the start before column 1.
  // The third writes its first line in row 25 and fails on row 26.
  struct Case {
    const char* name;
    std::string pos;
    int16_t TRow, LClm, count;
    std::string line;
    FatalKind kind;
  } cases[] = {
      {"count past the arrays", "FL", 2, 7, 11, "x", FatalKind::kSubscriptOutOfRange},
      {"centred left of column 1", "FC", 2, 1, 1, Repeat(40, 'w'), FatalKind::kIllegalFunctionCall},
      {"below the last row", "SL", 23, 7, 2, "x", FatalKind::kIllegalFunctionCall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextArgs a;
    a.TextPos = c.pos, a.TRow = c.TRow, a.LClm = c.LClm;
    for (int i = 1; i <= 10; ++i) a.Add(0x1E, c.line);
    // Add stops at the tenth element, so a count of 11 has to be set directly.
    a.LineCount = c.count;
    EXPECT_EQ(FatalKindOf([&] { Place(con, a); }), c.kind);
  }
}

}  // namespace
}  // namespace kx
