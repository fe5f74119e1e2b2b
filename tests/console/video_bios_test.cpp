/*
 * Checks the video services a program reaches by filling a register record and calling
 * CallVideoBios: scrolling a window up or down, and writing a string with an attribute. The
 * fixture marks each cell with its row and column, takes a copy of video memory, makes the call,
 * then checks the cells inside the window one by one and compares the bytes outside with the copy.
 * Fill must therefore run after any change of grid and before the call under test. The register
 * record lives in the fixture, so tests can also check what came back in it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "effects/conventions.h"
#include "support/machine.h"

namespace kx {
namespace {

using test::AttrAt;
using test::CellOffset;
using test::CharAt;

// Each cell tells where it came from: the character names the row, the attribute the column.
uint8_t RowMark(int row) {
  // Row 1 is A and row 25 is Y; even row 43 stays below 128, so no mark looks like a blank.
  return static_cast<uint8_t>('A' + row - 1);
}
uint8_t ColumnMark(int column) {
  return static_cast<uint8_t>(column & 0x7F);
}

// A rectangle of cells, counted from 1 with both corners included. With its corners swapped it
// holds no cell.
struct Window {
  int top, left, bottom, right;
  bool Holds(int row, int column) const {
    return row >= top && row <= bottom && column >= left && column <= right;
  }
};

class VideoBiosTest : public ::testing::Test {
 protected:
  // Marks the visible cells of the current grid, then takes the copy the later checks compare
  // with. The copy comes last so that it includes the marks and the bytes set past the screen.
  void Fill() {
    for (int row = 1; row <= con.rows(); ++row) {
      for (int column = 1; column <= con.columns(); ++column) {
        const int at = CellOffset(con, row, column);
        con.PokeVideo(at, RowMark(row));
        con.PokeVideo(at + 1, ColumnMark(column));
      }
    }
    // Bytes past the visible screen must survive every service.
    for (int at : {con.rows() * con.columns() * 2, 8000, Console::kVideoBytes - 1}) {
      con.PokeVideo(at, 0xA5);
    }
    before = con.video_memory();
  }

  // Packs the call as the service expects it: function in AH and line count in AL, so function 6
  // by 1 line is 0x0601. BH takes the attribute for blanked rows, CX the top left corner and DX
  // the bottom right.
  void Scroll(int function, int lines, int attribute, const Window& w) {
    Regs& r = regs;
    r.ax = Low16(function * 256 + lines);
    r.bx = Low16(attribute * 256);
    r.cx = PackRowColumn(w.top, w.left);
    r.dx = PackRowColumn(w.bottom, w.right);
    con.CallVideoBios(r);
  }

  // Function 0x13 takes the attribute in BL, the length in CX, the start cell in DX and the text's
  // address in ES:BP.
  void WriteString(const std::string& text, int attribute, int row, int column) {
    Regs& r = regs;
    r.ax = 0x1300;
    r.bx = Low16(attribute);
    r.cx = Low16(Len(text));
    r.dx = PackRowColumn(row, column);
    r.es = con.StringSegment();
    r.bp = con.StringOffset(text);
    con.CallVideoBios(r);
  }

  // Every byte of video memory outside the window is as it was.
  void ExpectUntouchedOutside(const Window& w) {
    const int screen_bytes = con.rows() * con.columns() * 2;
    // Walks all of video memory, two bytes to a cell: with 80 columns, byte 323 is in cell 161,
    // which is row 3, column 2. Bytes past the visible screen count as outside whatever the
    // window.
    for (int at = 0; at < Console::kVideoBytes; ++at) {
      const int cell = at / 2;
      const bool inside =
          at < screen_bytes && w.Holds(cell / con.columns() + 1, cell % con.columns() + 1);
      if (!inside) {
        // Returns at the first difference, since one bad scroll could otherwise report thousands.
        ASSERT_EQ(con.video(at), before[static_cast<std::size_t>(at)]) << at;
      }
    }
  }

  void ExpectBlank(int row, int column, int attribute) {
    EXPECT_EQ(CharAt(con, row, column), ' ') << row << "," << column;
    EXPECT_EQ(AttrAt(con, row, column), attribute) << row << "," << column;
  }

  // The cell must hold the marks of source_row. The attribute is checked against the same column,
  // because scrolling moves cells only up or down.
  void ExpectFrom(int row, int column, int source_row) {
    EXPECT_EQ(CharAt(con, row, column), RowMark(source_row)) << row << "," << column;
    EXPECT_EQ(AttrAt(con, row, column), ColumnMark(column)) << row << "," << column;
  }

  Console con;
  Regs regs;  // the caller's record, kept from call to call as a program keeps it
  std::array<uint8_t, Console::kVideoBytes> before{};
};

TEST_F(VideoBiosTest, RecordComesBackAsItWentSoTheSameCallRepeats) {
  Fill();
  Scroll(0x06, 1, 0, {1, 1, 25, 80});
  const Regs after_first = regs;
  EXPECT_EQ(after_first.ax, 0x0601);
  // Corners are packed counting from 0: row 25 is 0x18 and column 80 is 0x4F.
  EXPECT_EQ(after_first.dx, 0x184F);
  // A second call with the record as it came back repeats the same scroll.
  con.CallVideoBios(regs);
  EXPECT_EQ(regs, after_first);
  // Two scrolls by one line bring row 3 to the top and leave rows 24 and 25 blank.
  ExpectFrom(1, 1, 3);
  ExpectFrom(23, 80, 25);
  ExpectBlank(24, 1, 0);
  ExpectBlank(25, 80, 0);
}

TEST_F(VideoBiosTest, ScrollUpOfTheWholeScreenMovesEveryRowAndBlanksTheLastInBh) {
  Fill();
  Scroll(0x06, 1, 0x1F, {1, 1, 25, 80});
  for (int row = 1; row <= 24; ++row) {
    ExpectFrom(row, 1, row + 1);
    ExpectFrom(row, 80, row + 1);
  }
  for (int column = 1; column <= 80; ++column) ExpectBlank(25, column, 0x1F);
  ExpectUntouchedOutside({1, 1, 25, 80});
}

TEST_F(VideoBiosTest, ScrollDownMovesOnlyTheWindowAndBlanksItsTop) {
  con.LocateCursor(4, 7);
  Fill();
  const Window w{8, 10, 12, 20};
  Scroll(0x07, 2, 0x00, w);
  for (int column = w.left; column <= w.right; ++column) {
    ExpectBlank(8, column, 0);
    ExpectBlank(9, column, 0);
    // Moving down by two fills rows 10 to 12 from rows 8 to 10; the old rows 11 and 12 are lost.
    for (int row = 10; row <= 12; ++row) ExpectFrom(row, column, row - 2);
  }
  ExpectUntouchedOutside(w);
  EXPECT_EQ(con.cursor_row(), 4);
  EXPECT_EQ(con.cursor_column(), 7);
}

TEST_F(VideoBiosTest, CountsOfZeroOrBeyondTheWindowBlankItAtOnce) {
  struct Case {
    int function;
    int lines;
    Window w;
  };
  // The five-row window is blanked by a count of 0, of exactly 5 and of more than 5. In the
  // one-row windows a single line is already the whole height.
  const Case cases[] = {
      {0x06, 0, {8, 10, 12, 20}}, {0x07, 0, {8, 10, 12, 20}},   {0x06, 5, {8, 10, 12, 20}},
      {0x07, 6, {8, 10, 12, 20}}, {0x06, 255, {8, 10, 12, 20}}, {0x07, 255, {1, 1, 25, 80}},
      {0x06, 1, {14, 1, 14, 80}}, {0x07, 1, {14, 33, 14, 33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.function << " by " << c.lines);
    Fill();
    Scroll(c.function, c.lines, 0x4E, c.w);
    for (int row = c.w.top; row <= c.w.bottom; ++row) {
      for (int column = c.w.left; column <= c.w.right; ++column) ExpectBlank(row, column, 0x4E);
    }
    ExpectUntouchedOutside(c.w);
  }
}

TEST_F(VideoBiosTest, SwappedCornersScrollNothing) {
  // Rows swapped, columns swapped, then both. Each is tried with a line count and with the count
  // of 0 that would blank a proper window.
  const Window swapped[] = {{12, 10, 8, 20}, {8, 20, 12, 10}, {12, 20, 8, 10}};
  for (const Window& w : swapped) {
    Fill();
    Scroll(0x06, 1, 0x70, w);
    Scroll(0x07, 0, 0x70, w);
    EXPECT_EQ(con.video_memory(), before);
  }
}

TEST_F(VideoBiosTest, CornersPastTheScreenAreClippedToIt) {
  Fill();
  Regs& r = regs;
  r.ax = 0x0601;
  r.bx = 0x0700;
  r.cx = PackRowColumn(20, 70);
  r.dx = 0xFFFF;  // row 256, column 256
  con.CallVideoBios(r);
  // The far corner falls back to row 25, column 80, and the part left scrolls as usual, while DX
  // still returns as it was sent.
  const Window clipped{20, 70, 25, 80};
  for (int column = 70; column <= 80; ++column) {
    for (int row = 20; row <= 24; ++row) ExpectFrom(row, column, row + 1);
    ExpectBlank(25, column, 0x07);
  }
  ExpectUntouchedOutside(clipped);
  EXPECT_EQ(r.dx, 0xFFFF);
}

TEST_F(VideoBiosTest, WindowsWhollyOffTheScreenScrollNothing) {
  struct Case {
    uint16_t cx, dx;
  };
  const Case cases[] = {
      {PackRowColumn(26, 1), PackRowColumn(30, 80)},   // below the last row
      {PackRowColumn(1, 81), PackRowColumn(25, 200)},  // right of the last column
      {PackRowColumn(5, 0), PackRowColumn(9, 10)},     // column 0 borrows from the row byte
      {0xFFFF, 0xFFFF},
  };
  for (const Case& c : cases) {
    Fill();
    Regs& r = regs;
    r.ax = 0x0700;
    r.bx = 0x1100;
    r.cx = c.cx;
    r.dx = c.dx;
    con.CallVideoBios(r);
    EXPECT_EQ(con.video_memory(), before) << c.cx << " " << c.dx;
  }
}

TEST_F(VideoBiosTest, OtherFunctionsChangeNeitherScreenNorRecord) {
  for (int function : {0x00, 0x02, 0x05, 0x08, 0x0E, 0x12, 0x14, 0xFF}) {
    Fill();
    Regs& r = regs;
    // Each field gets a value and AL is 3, so a service that wrote to the record would be likely
    // to show.
    r = Regs{Low16(function * 256 + 3), 0x1F1F, 0x0000, 0x184F, 16, 1, 2, 3, 4, 5};
    const Regs sent = r;
    con.CallVideoBios(r);
    EXPECT_EQ(r, sent) << function;
    EXPECT_EQ(con.video_memory(), before) << function;
    EXPECT_EQ(con.cursor_row(), 1);
    EXPECT_EQ(con.cursor_column(), 1);
  }
}

TEST_F(VideoBiosTest, FortyColumnScreenUsesEightyBytesARow) {
  con.SetTextSize(40, 25);
  Fill();
  Scroll(0x06, 1, 0x2A, {1, 1, 25, 40});
  EXPECT_EQ(con.video(0), RowMark(2));
  EXPECT_EQ(con.video(80), RowMark(3));
  // The last cell of a 40-column screen: row 25 starts at 24 * 80, and column 40 is 78 bytes
  // further, with its attribute in the next byte.
  EXPECT_EQ(con.video(24 * 80 + 78), ' ');
  EXPECT_EQ(con.video(24 * 80 + 79), 0x2A);
  ExpectUntouchedOutside({1, 1, 25, 40});
}

TEST_F(VideoBiosTest, FortyThreeRowScreenScrollsDownToItsLastRow) {
  con.SetTextSize(80, 43);
  Fill();
  Scroll(0x07, 1, 0, {1, 1, 43, 80});
  ExpectBlank(1, 1, 0);
  ExpectFrom(43, 80, 42);
  ExpectUntouchedOutside({1, 1, 43, 80});
}

TEST_F(VideoBiosTest, WriteStringPutsCharactersAndAttributeWithoutMovingTheCursor) {
  con.LocateCursor(10, 10);
  Fill();
  WriteString("HELLO", 0x1E, 3, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(CharAt(con, 3, 5 + i), "HELLO"[i]);
    EXPECT_EQ(AttrAt(con, 3, 5 + i), 0x1E);
  }
  ExpectUntouchedOutside({3, 5, 3, 9});
  EXPECT_EQ(con.cursor_row(), 10);
  EXPECT_EQ(con.cursor_column(), 10);
  // The length and position return unchanged, so the program can repeat the call with the same
  // record.
  EXPECT_EQ(regs.cx, 5);
  EXPECT_EQ(regs.dx, PackRowColumn(3, 5));
}

TEST_F(VideoBiosTest, WriteStringOfNoCharactersChangesNothing) {
  Fill();
  WriteString("", 0x1E, 3, 5);
  EXPECT_EQ(con.video_memory(), before);
  // An empty text has offset 0.
  EXPECT_EQ(regs.bp, 0);
}

TEST_F(VideoBiosTest, WriteStringRunsOnToTheNextRowAndStopsAtTheBottom) {
  Fill();
  WriteString("ABCD", 0x70, 4, 79);
  EXPECT_EQ(CharAt(con, 4, 79), 'A');
  EXPECT_EQ(CharAt(con, 4, 80), 'B');
  EXPECT_EQ(CharAt(con, 5, 1), 'C');
  EXPECT_EQ(CharAt(con, 5, 2), 'D');
  // The cell after the last character still has its own marks.
  ExpectFrom(5, 3, 5);

  Fill();
  // Columns 70 to 80 hold 11 of the 300 characters; the rest are dropped, and the screen does not
  // scroll.
  WriteString(std::string(300, '#'), 0x70, 25, 70);
  EXPECT_EQ(CharAt(con, 25, 80), '#');
  ExpectUntouchedOutside({25, 70, 25, 80});
}

TEST_F(VideoBiosTest, WriteStringStartingOffTheScreenWritesNothing) {
  // Below the last row, right of the last column, column 0, and far off both ways. Column 0 must
  // not be taken for column 1.
  const std::pair<int, int> starts[] = {{26, 1}, {1, 81}, {3, 0}, {200, 200}};
  for (const auto& [row, column] : starts) {
    Fill();
    WriteString("LOST", 0x0F, row, column);
    EXPECT_EQ(con.video_memory(), before) << row << "," << column;
  }
}

TEST_F(VideoBiosTest, WriteStringFromAnUnknownSegmentStaysOnTheScreen) {
  Fill();
  Regs& r = regs;
  r.ax = 0x1300;
  r.bx = 0x0009;
  // The largest count, starting on the last row: 80 cells are written and the rest has to stop at
  // the screen's end. The segment is not the console's string segment, so the test checks the
  // attributes and leaves the characters open.
  r.cx = 0xFFFF;
  r.dx = PackRowColumn(25, 1);
  r.es = 0x1234;
  r.bp = 0xFFF0;
  con.CallVideoBios(r);
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(AttrAt(con, 25, column), 0x09);
  ExpectUntouchedOutside({25, 1, 25, 80});
}

}  // namespace
}  // namespace kx
