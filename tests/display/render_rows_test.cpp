// Redrawing part of a picture: whatever is redrawn, the picture must end up exactly as a
// whole redraw of the screen would make it.
#include <gtest/gtest.h>

#include "display/render.h"
#include "support/machine.h"

namespace kx {
namespace {

// Holds a console and the picture under test. A test renders the whole screen into picture_,
// changes some cells, redraws only a part, and then calls ExpectWholeRedraw to compare with a
// fresh render of the same console.
class RenderRowsTest : public ::testing::Test {
 protected:
  Console con_{ConsoleOptions{}};
  Picture picture_;

  void PokeCell(int row, int column, uint8_t ch, uint8_t attribute) {
    // Rows and columns count from 1 here, while RenderRows and RenderCells count from 0. The
    // attribute byte follows the character byte.
    const int offset = test::CellOffset(con_, row, column);
    con_.PokeVideo(offset, ch);
    con_.PokeVideo(offset + 1, attribute);
  }
  void Fill(uint8_t attribute) {
    for (int row = 1; row <= con_.rows(); ++row) {
      for (int column = 1; column <= con_.columns(); ++column) {
        // The letter depends on row plus column, so neighbouring cells differ and a row drawn in
        // the wrong place is noticed.
        PokeCell(row, column, static_cast<uint8_t>('A' + (row + column) % 26), attribute);
      }
    }
  }
  void ExpectWholeRedraw(bool blink_visible = true) {
    Picture whole;
    RenderScreen(con_, blink_visible, whole);
    EXPECT_EQ(picture_.width, whole.width);
    EXPECT_EQ(picture_.height, whole.height);
    EXPECT_TRUE(picture_.rgb == whole.rgb) << "the picture differs from a whole redraw";
  }
};

void ExpectArea(const PixelArea& area, int x, int y, int width, int height) {
  EXPECT_EQ(area.x, x);
  EXPECT_EQ(area.y, y);
  EXPECT_EQ(area.width, width);
  EXPECT_EQ(area.height, height);
}

TEST_F(RenderRowsTest, TextRowsAreRedrawnInPlace) {
  struct Case {
    int columns, rows;
    int cell_height;
  };
  for (const Case& c : {Case{80, 25, 14}, Case{40, 25, 14}, Case{80, 43, 8}}) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    con_.SetTextSize(static_cast<int16_t>(c.columns), static_cast<int16_t>(c.rows));
    Fill(0x1E);
    RenderScreen(con_, true, picture_);
    // Rows 3 and 4 are rows 2 and 3 to RenderRows. The changes lie in the first and the last
    // column, so the redraw has to reach both ends.
    PokeCell(3, 1, '#', 0x4F);
    PokeCell(4, c.columns, '@', 0x2A);
    ExpectArea(RenderRows(con_, true, 2, 3, picture_), 0, 2 * c.cell_height, 640,
               2 * c.cell_height);
    ExpectWholeRedraw();
  }
}

TEST_F(RenderRowsTest, CellsAreRedrawnInPlace) {
  con_.SetTextSize(40, 25);
  Fill(0x07);
  RenderScreen(con_, true, picture_);
  PokeCell(5, 10, '*', 0x1C);
  PokeCell(5, 12, '+', 0x3B);
  // At 40 columns a cell is 16 pixels wide, so columns 9 to 11 start at x 144 and cover 48 pixels;
  // row 4 starts at y 56.
  ExpectArea(RenderCells(con_, true, 4, 9, 11, picture_), 9 * 16, 4 * 14, 3 * 16, 14);
  ExpectWholeRedraw();
}

TEST_F(RenderRowsTest, BlinkingCellsRedrawnInTheOtherPhase) {
  Fill(0x07);
  // Bit 0x80 makes this the only blinking cell, so redrawing it alone must be enough to turn the
  // whole picture to the hidden phase.
  PokeCell(1, 5, 'B', 0x8E);
  RenderScreen(con_, true, picture_);
  RenderCells(con_, false, 0, 4, 4, picture_);
  ExpectWholeRedraw(false);
}

TEST_F(RenderRowsTest, RangesBeyondTheScreenAreCutOff) {
  Fill(0x07);
  RenderScreen(con_, true, picture_);
  // Of rows 23 to 40 only 23 and 24 exist, which leaves 28 lines from y 322.
  ExpectArea(RenderRows(con_, true, 23, 40, picture_), 0, 23 * 14, 640, 2 * 14);
  ExpectArea(RenderCells(con_, true, 0, -3, 1, picture_), 0, 0, 16, 14);
  ExpectArea(RenderCells(con_, true, 0, 78, 200, picture_), 78 * 8, 0, 16, 14);
  EXPECT_TRUE(RenderRows(con_, true, 30, 35, picture_).Empty());
  EXPECT_TRUE(RenderCells(con_, true, 25, 0, 79, picture_).Empty());
  // A last column before the first is an empty range.
  EXPECT_TRUE(RenderCells(con_, true, 0, 5, 4, picture_).Empty());
  ExpectWholeRedraw();
}

TEST_F(RenderRowsTest, GraphicsRowsAreRedrawnInPlaceAndCellsNotAtAll) {
  for (const int mode : {8, 9}) {
    SCOPED_TRACE(mode);
    con_.SetScreenMode(static_cast<int16_t>(mode));
    RenderScreen(con_, true, picture_);
    con_.DrawBox(10, 20, 100, 30, 12);
    // In graphics modes the rows are pixel lines: 20 to 30 is 11 lines, which hold the whole box.
    ExpectArea(RenderRows(con_, true, 20, 30, picture_), 0, 20, 640, 11);
    ExpectWholeRedraw();
    EXPECT_TRUE(RenderCells(con_, true, 0, 0, 79, picture_).Empty());
  }
}

TEST_F(RenderRowsTest, APictureOfAnotherModeIsRedrawnWhole) {
  con_.SetScreenMode(8);
  RenderScreen(con_, true, picture_);  // 640 x 200
  con_.SetScreenMode(0);
  Fill(0x1E);
  // Row 3 alone would be a strip of 14 lines, but a 640 x 200 picture cannot be patched to 640 x
  // 350, so everything is drawn and reported.
  ExpectArea(RenderRows(con_, true, 3, 3, picture_), 0, 0, 640, 350);
  ExpectWholeRedraw();
  Picture empty;
  ExpectArea(RenderCells(con_, true, 3, 3, 3, empty), 0, 0, 640, 350);
  // ExpectWholeRedraw looks only at picture_, so the result is copied there.
  picture_ = empty;
  ExpectWholeRedraw();
}

}  // namespace
}  // namespace kx
