/*
 * Centres texts along a row or down a column and checks the cells, the cursor, the colours and the
 * errors that result. CenterCall holds the variables that CenterPrint takes and clears, so a test
 * builds a new one for each call. Tests that vary the screen size or the starting colours also use
 * a new Console per case. Where the screen alone cannot show the order of steps, an OpRecorder
 * lists the console operations.
 */
#include <gtest/gtest.h>

#include "effects/effects.h"
#include "support/machine.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using test::AttrAt;
using test::CharAt;
using test::RowText;

struct CenterCall {
  std::string mode = "T";
  std::string direction = "H";
  std::string text;
  int16_t fore = 14;
  int16_t back = 1;
  int16_t row_clm = 5;
  void Run(Console& con) { CenterPrint(con, mode, direction, text, fore, back, row_clm); }
};

class CenterPrintTest : public ::testing::Test {
 protected:
  Console con;
};

TEST_F(CenterPrintTest, CentresAlongARowAndClearsEverything) {
  CenterCall call;
  call.text = "TEXT";
  call.Run(con);
  // Four letters leave 76 of 80 columns, 38 on each side, so the text starts at column 39, which
  // is index 38 in the string.
  EXPECT_EQ(RowText(con, 5).substr(38, 4), "TEXT");  // columns 39 to 42
  EXPECT_EQ(CharAt(con, 5, 38), ' ');
  EXPECT_EQ(CharAt(con, 5, 43), ' ');
  // 0x1E is background 1 in the high four bits and foreground 14 in the low four.
  for (int column = 39; column <= 42; ++column) EXPECT_EQ(AttrAt(con, 5, column), 0x1E);
  EXPECT_EQ(con.cursor_row(), 5);
  EXPECT_EQ(con.cursor_column(), 43);
  EXPECT_EQ(call.mode, "");
  EXPECT_EQ(call.direction, "");
  EXPECT_EQ(call.text, "");
  EXPECT_EQ(call.fore, 0);
  EXPECT_EQ(call.back, 0);
  EXPECT_EQ(call.row_clm, 0);
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
}

// The spare cell of an odd remainder goes to the right (or bottom).
TEST_F(CenterPrintTest, StartCellRoundsTheHalfDown) {
  struct Case {
    int16_t columns, rows;
    std::string direction;
    int length;
    int first;  // first column ("H") or row ("V")
  };
  // Half the spare cells, rounded down, come before the text. Five letters in 80 columns leave 75,
  // so 37 come first and the text starts at column 38; six letters in 25 rows leave 19, so 9 come
  // first and it starts at row 10.
  const Case cases[] = {
      {80, 25, "H", 5, 38}, {80, 25, "H", 4, 39}, {40, 25, "H", 7, 17}, {80, 25, "H", 80, 1},
      {80, 25, "V", 6, 10}, {80, 43, "V", 37, 4}, {80, 25, "V", 25, 1}, {40, 25, "V", 1, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction + " length " + std::to_string(c.length));
    Console machine;
    machine.SetTextSize(c.columns, c.rows);
    CenterCall call;
    call.direction = c.direction;
    call.text = std::string(static_cast<std::size_t>(c.length), 'a');
    call.row_clm = 3;
    call.Run(machine);
    if (c.direction == "H") {
      EXPECT_EQ(CharAt(machine, 3, c.first), 'a');
      // A text that fills the row starts at column 1 and has no cell before it.
      if (c.first > 1) {
        EXPECT_EQ(CharAt(machine, 3, c.first - 1), ' ');
      }
      EXPECT_EQ(CharAt(machine, 3, c.first + c.length - 1), 'a');
    } else {
      // The whole column is checked, so a letter above or below the text fails too.
      for (int row = 1; row <= c.rows; ++row) {
        const bool inside = row >= c.first && row < c.first + c.length;
        EXPECT_EQ(CharAt(machine, row, 3), inside ? 'a' : ' ') << "row " << row;
      }
    }
  }
}

TEST_F(CenterPrintTest, DownAColumnPlacesEachCharacterThenMovesOn) {
  test::OpRecorder recorder(con);
  CenterCall call;
  call.direction = "V";
  call.text = "abc";
  call.row_clm = 7;
  call.Run(con);
  // Three letters in 25 rows leave 22 spare, 11 above, so the first is in row 12. Each letter
  // needs its own LocateCursor because PutText moves the cursor along the row, not down.
  const std::vector<std::string> expected = {
      "SetColors(14,1)", "LocateCursor(12,7)", "PutText(\"a\")", "LocateCursor(13,7)",
      "PutText(\"b\")",  "LocateCursor(14,7)", "PutText(\"c\")", "SetColors(7,0)"};
  EXPECT_EQ(recorder.Lines({"SetColors", "LocateCursor", "PutText"}), expected);
}

TEST_F(CenterPrintTest, EmptyTextOnlyPlacesTheCursor) {
  CenterCall call;
  call.row_clm = 9;
  call.Run(con);
  EXPECT_EQ(con.cursor_row(), 9);
  // An empty text leaves all 80 columns spare, and 40 of them before the start give column 41.
  EXPECT_EQ(con.cursor_column(), 41);
  EXPECT_EQ(RowText(con, 9), std::string(80, ' '));
}

// Graphics mode draws in the foreground only; the text screen shows the old background.
TEST_F(CenterPrintTest, ModeLetterChoosesWhichColoursAreSet) {
  struct Case {
    std::string mode;
    uint8_t attribute;
  };
  // The console starts with 2 on 4, or 0x42. T sets both colours, G sets the foreground and keeps
  // background 4, and anything else, including a lower-case letter or a trailing space, changes
  // neither.
  const Case cases[] = {{"T", 0x1E}, {"G", 0x4E}, {"x", 0x42}, {"t", 0x42}, {"T ", 0x42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Console machine;
    machine.SetColors(2, 4);
    CenterCall call;
    call.mode = c.mode;
    call.text = "Hi";
    call.Run(machine);
    EXPECT_EQ(AttrAt(machine, 5, 40), c.attribute);
    // The colours return to 7 on 0 whatever the mode letter was.
    EXPECT_EQ(machine.fore(), 7);
    EXPECT_EQ(machine.back(), 0);
  }
}

TEST_F(CenterPrintTest, UnknownDirectionWritesNothingButStillReturnsClean) {
  test::OpRecorder recorder(con);
  CenterCall call;
  // Directions are matched in upper case, so a lower-case h selects neither the row nor the column
  // path.
  call.direction = "h";
  call.text = "nothing";
  call.Run(con);
  EXPECT_EQ(recorder.Lines({"LocateCursor", "PutText"}), std::vector<std::string>{});
  EXPECT_EQ(call.text, "");
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
}

TEST_F(CenterPrintTest, ATextEndingInTheBottomRightCellScrollsNothing) {
  con.LocateCursor(1, 1);
  con.PutText("top line");
  CenterCall call;
  call.text = std::string(80, '=');
  call.row_clm = 25;
  call.Run(con);
  // A scroll would push this line off the top and lift the row of equals signs into row 24.
  EXPECT_EQ(RowText(con, 1).substr(0, 8), "top line");
  EXPECT_EQ(RowText(con, 25), std::string(80, '='));
  EXPECT_EQ(RowText(con, 24), std::string(80, ' '));
}

TEST_F(CenterPrintTest, OneCharacterTooManyForTheRowWrapsItsLastCharacter) {
  CenterCall call;
  // At 81 letters the start is still column 1, so the row fills and the last letter wraps to the
  // next one.
  call.text = std::string(80, 'a') + "b";
  call.Run(con);
  EXPECT_EQ(RowText(con, 5), std::string(80, 'a'));
  EXPECT_EQ(CharAt(con, 6, 1), 'b');
}

TEST_F(CenterPrintTest, PositionsOffTheGridAreFatal) {
  struct Case {
    const char* name;
    std::string direction;
    int length;
    int16_t row_clm;
    int16_t fore;
  };
  // 82 letters would start at column 0, one step beyond the 81 that still wrap. Down a column, 26
  // letters start at row 1 and fail on reaching row 26, while 40 would start above the screen. The
  // remaining cases have a valid length but a bad row, column or foreground.
  const Case cases[] = {
      {"82 across 80 columns", "H", 82, 5, 14},
      {"26 down 25 rows", "V", 26, 5, 14},
      {"40 down 25 rows", "V", 40, 5, 14},
      {"row 0", "H", 4, 0, 14},
      {"row 26", "H", 4, 26, 14},
      {"column 81", "V", 4, 81, 14},
      {"foreground 32", "H", 4, 5, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Console machine;
    CenterCall call;
    call.direction = c.direction;
    call.text = std::string(static_cast<std::size_t>(c.length), 'a');
    call.row_clm = c.row_clm;
    call.fore = c.fore;
    // Caught by hand rather than with EXPECT_THROW because the error's kind and name are checked
    // as well.
    try {
      call.Run(machine);
      ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.kind(), FatalKind::kIllegalFunctionCall);
      EXPECT_STREQ(error.name(), "Illegal function call");
    }
  }
}

TEST_F(CenterPrintTest, DownTooLongAColumnWritesUpToTheBottomRowFirst) {
  CenterCall call;
  call.direction = "V";
  call.text = std::string(25, 'a') + "z";
  call.row_clm = 2;
  // The length is not checked beforehand: the failure comes at the 26th letter, after 25 are
  // already on the screen.
  EXPECT_THROW(call.Run(con), FatalError);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(CharAt(con, row, 2), 'a');
}

}  // namespace
}  // namespace kx
