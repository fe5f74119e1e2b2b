// The screen as a reader sees it: cells of the text mode and the pixel screen.
#include <gtest/gtest.h>

#include <stdexcept>

#include "console/cells.h"

namespace kx {
namespace {

// The low four bits of the attribute are the foreground, the next three the background and the top
// bit blink: 0xCF is 1100 1111, so colour 15 on 4, blinking. Code 0 must come out as a space.
TEST(Cells, AttributeBytesAsColoursAndBlink) {
  struct Case {
    uint8_t code;
    uint8_t attribute;
    Cell cell;
  };
  for (const Case& c : {
           Case{'A', 0x07, {'A', U'A', 7, 0, false}},
           Case{0xC9, 0x1E, {0xC9, U'\u2554', 14, 1, false}},
           Case{0x01, 0xCF, {0x01, U'\u263A', 15, 4, true}},
           Case{0x00, 0x70, {0x00, U' ', 0, 7, false}},
       }) {
    EXPECT_EQ(CellOf(c.code, c.attribute), c.cell) << int{c.code} << " " << int{c.attribute};
  }
}

// Foreground 30 is 14 plus 16 for blink. LocateCursor counts row and column from 1 while at()
// counts from 0, so (25, 40) is read back as (24, 39). Finding the block there also shows that
// writing the last cell did not scroll the screen.
TEST(Cells, TheTextScreenCellByCell) {
  Console con;
  con.SetTextSize(40, 25);
  con.SetColors(30, 2);  // blinking yellow on green
  con.LocateCursor(25, 40);
  con.PutText("\xDB");
  const TextCells cells(con);
  ASSERT_EQ(cells.columns(), 40);
  ASSERT_EQ(cells.rows(), 25);
  EXPECT_EQ(cells.at(24, 39), (Cell{0xDB, U'\u2588', 14, 2, true}));
  EXPECT_EQ(cells.at(0, 0).code, ' ');
  for (const auto& [row, column] : {std::pair{25, 0}, {0, 40}, {-1, 0}, {0, -1}}) {
    EXPECT_THROW(cells.at(row, column), std::out_of_range) << row << ", " << column;
  }
  EXPECT_EQ(PixelScreen(con).height(), 0);
}

TEST(Cells, ThePixelScreenOfTheGraphicsModes) {
  Console con;
  con.SetScreenMode(8);
  con.DrawLine(0, 199, 639, 199, 12);
  const PixelScreen screen(con);
  EXPECT_EQ(TextCells(con).rows(), 0);
  ASSERT_EQ(screen.width(), 640);
  ASSERT_EQ(screen.height(), 200);
  EXPECT_EQ(screen.row(199)[639], 12);
  EXPECT_EQ(screen.row(0)[0], 0);
  EXPECT_THROW(screen.row(200), std::out_of_range);
  // The view made in mode 8 is kept on purpose: it must follow the console into the new mode.
  con.SetScreenMode(9);
  con.SetPaletteEntry(12, 33);
  EXPECT_EQ(screen.height(), 350);
  EXPECT_EQ(screen.colour(12), 33);
}

}  // namespace
}  // namespace kx
