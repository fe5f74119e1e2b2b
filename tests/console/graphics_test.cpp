/*
 * Draws on a console in graphics mode and reads the pixels back to check lines, boxes, circles,
 * fills and drawing commands, then the palette and the ROM font. BoundsOf reduces a screen to the
 * extent and number of the pixels of one colour, and most shape checks rest on it, so figures to
 * be told apart are drawn in different colours or with a clear between them. Flood fills double as
 * leak tests: a gap in an outline shows up as fill colour outside it. The expected counts include
 * both end pixels of a span.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "console/change_reader.h"
#include "support/machine.h"

namespace kx {
namespace {

// The starting values are an empty extent: any pixel lowers left and top and raises right and
// bottom. If nothing matches they stay as they are, with a count of 0.
struct Bounds {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int64_t count = 0;
  bool operator==(const Bounds&) const = default;
};

// Scans the whole screen. The height is asked of the console because it depends on the mode, 200
// rows in mode 8 and 350 in mode 9.
Bounds BoundsOf(const Console& con, uint8_t colour) {
  Bounds b;
  for (int y = 0; y < con.pixel_height(); ++y) {
    for (int x = 0; x < Console::kPixelWidth; ++x) {
      if (con.pixel(x, y) != colour) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
      ++b.count;
    }
  }
  return b;
}

using Edges4 = std::array<int, 4>;
// Left, right, top and bottom.
Edges4 Edges(const Bounds& b) {
  return {b.left, b.right, b.top, b.bottom};
}

int64_t CountOf(const Console& con, uint8_t colour) {
  return BoundsOf(con, colour).count;
}

// A new console for each test, already in the 640 by 350 mode, with a blank screen and the default
// palette.
class Mode9 : public ::testing::Test {
 protected:
  void SetUp() override { con.SetScreenMode(9); }
  Console con;
};

// ---------------------------------------------------------------- boxes and lines

TEST_F(Mode9, FillBoxColoursTheRectangleWhicheverWayTheCornersCome) {
  con.FillBox(20, 20, 620, 250, 6);
  const auto pixels = con.pixels();
  // Both corners belong to the box: 620 - 20 + 1 = 601 columns and 250 - 20 + 1 = 231 rows.
  EXPECT_EQ(BoundsOf(con, 6), (Bounds{20, 20, 620, 250, 601 * 231}));

  for (const auto& [x1, y1, x2, y2] :
       {std::array<float, 4>{620, 250, 20, 20}, std::array<float, 4>{620, 20, 20, 250},
        std::array<float, 4>{20, 250, 620, 20}}) {
    // Without the clear, the pixels of the previous box would hide a missing one.
    con.ClearScreen();
    con.FillBox(x1, y1, x2, y2, 6);
    EXPECT_EQ(con.pixels(), pixels);
  }
}

TEST_F(Mode9, FillBoxOffTheScreenIsClipped) {
  // Only rows 0 to 2 remain of -5 to 2, over the full width of 640.
  con.FillBox(-100, -5, 2000, 2, 3);
  EXPECT_EQ(BoundsOf(con, 3), (Bounds{0, 0, 639, 2, 640 * 3}));
  // A box wholly outside must vanish and not be squeezed onto the nearest edge.
  con.FillBox(700, 400, 900, 500, 4);
  EXPECT_EQ(CountOf(con, 4), 0);
}

TEST_F(Mode9, DrawBoxFramesTheWholeScreen) {
  con.DrawBox(0, 0, 639, 349, 6);
  // The corners are counted with the top and bottom rows, which leaves 350 - 2 = 348 pixels for
  // each side.
  EXPECT_EQ(CountOf(con, 6), 2 * 640 + 2 * 348);
  for (int x = 0; x < 640; ++x) {
    ASSERT_EQ(con.pixel(x, 0), 6);
    ASSERT_EQ(con.pixel(x, 349), 6);
  }
  for (int y = 0; y < 350; ++y) {
    ASSERT_EQ(con.pixel(0, y), 6);
    ASSERT_EQ(con.pixel(639, y), 6);
  }
}

TEST_F(Mode9, DrawLineIncludesBothEndsAndLeavesNoGaps) {
  con.DrawLine(10, 20, 110, 70, 5);
  EXPECT_EQ(con.pixel(10, 20), 5);
  EXPECT_EQ(con.pixel(110, 70), 5);
  EXPECT_EQ(CountOf(con, 5), 101);  // one pixel per column of a flat slope
  for (int x = 10; x <= 110; ++x) {
    int in_column = 0;
    for (int y = 0; y < 350; ++y) in_column += con.pixel(x, y) == 5;
    ASSERT_EQ(in_column, 1) << x;
  }
  // A line whose ends coincide still draws its one pixel.
  con.DrawLine(300, 300, 300, 300, 7);
  EXPECT_EQ(CountOf(con, 7), 1);
}

// A half goes to the even whole number: 12.5 to 12 but 13.5 to 14, and both -0.5 and 0.5 to 0.
// Plain rounding up at a half would draw the first case at 13.
TEST_F(Mode9, CoordinatesRoundHalvesToTheEvenNeighbour) {
  struct Case {
    float given;
    int drawn;
  };
  for (const Case c : {Case{12.5f, 12}, Case{13.5f, 14}, Case{12.4f, 12}, Case{12.6f, 13},
                       Case{-0.5f, 0}, Case{0.5f, 0}, Case{1.5f, 2}}) {
    con.ClearScreen();
    con.DrawLine(c.given, c.given, c.given, c.given, 9);
    EXPECT_EQ(BoundsOf(con, 9), (Bounds{c.drawn, c.drawn, c.drawn, c.drawn, 1})) << c.given;
  }
}

// Coordinates such as 2000 are clipped, but 40000 and NaN are refused, as are a negative radius
// and an aspect of 0.
TEST_F(Mode9, RefusesColoursAndCoordinatesOutOfRange) {
  EXPECT_THROW(con.DrawLine(0, 0, 1, 1, 16), FatalError);
  EXPECT_THROW(con.FillBox(0, 0, 1, 1, -1), FatalError);
  EXPECT_THROW(con.DrawBox(0, 0, 40000, 1, 1), FatalError);
  EXPECT_THROW(con.DrawLine(std::nanf(""), 0, 1, 1, 1), FatalError);
  EXPECT_THROW(con.DrawCircle(10, 10, -1, 1), FatalError);
  EXPECT_THROW(con.DrawCircle(10, 10, 5, 1, std::nullopt, std::nullopt, 0.0f), FatalError);
  EXPECT_THROW(con.FloodFill(10, 10, 1, 16), FatalError);
  // Colour 0 on all 224000 pixels shows that the refused calls drew nothing before they threw.
  EXPECT_EQ(CountOf(con, 0), 640 * 350);
}

TEST(GraphicsInTextMode, DrawingIsRefused) {
  Console con;
  EXPECT_THROW(con.DrawLine(0, 0, 1, 1, 1), FatalError);
  EXPECT_THROW(con.FillBox(0, 0, 1, 1, 1), FatalError);
  EXPECT_THROW(con.DrawCircle(10, 10, 5, 1), FatalError);
  EXPECT_THROW(con.FloodFill(1, 1, 1, 2), FatalError);
  EXPECT_THROW(con.DrawTurtle("M1,1"), FatalError);
}

// ---------------------------------------------------------------- circles and arcs

TEST_F(Mode9, EllipseSpansItsRadiiAndIsClosed) {
  // With an aspect below 1 the radius is the horizontal one and the vertical is 100 * 0.6 = 60, so
  // the ellipse spans 210 to 410 and 40 to 160.
  con.DrawCircle(310, 100, 100, 15, std::nullopt, std::nullopt, 0.6f);
  const Bounds b = BoundsOf(con, 15);
  EXPECT_EQ(Edges(b), (Edges4{210, 410, 40, 160}));
  for (const auto& [x, y] : {std::pair{210, 100}, {410, 100}, {310, 40}, {310, 160}}) {
    EXPECT_EQ(con.pixel(x, y), 15) << x << "," << y;
  }
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x <= 620; ++x) {
      // Mirroring about the centre (310, 100) takes x to 620 - x and y to 200 - y. Rows below 200
      // have no mirror image on the screen, hence the condition that follows.
      ASSERT_EQ(con.pixel(x, y), con.pixel(620 - x, y)) << x << "," << y;
      if (y <= 200) {
        ASSERT_EQ(con.pixel(x, y), con.pixel(x, 200 - y)) << x << "," << y;
      }
    }
  }
  // Proves that the outline is closed: through a gap the fill would reach the pixels just outside
  // it.
  con.FloodFill(310, 100, 8, 15);
  EXPECT_EQ(con.pixel(209, 100), 0);
  EXPECT_EQ(con.pixel(310, 39), 0);
  const Bounds inside = BoundsOf(con, 8);
  EXPECT_GT(inside.left, 210);
  EXPECT_LT(inside.right, 410);
  EXPECT_GT(inside.top, 40);
  EXPECT_LT(inside.bottom, 160);
}

TEST_F(Mode9, AspectAboveOneMakesTheRadiusVertical) {
  // Above 1 the radius is the vertical one, and the horizontal is 100 / 2 = 50.
  con.DrawCircle(300, 150, 100, 4, std::nullopt, std::nullopt, 2.0f);
  const Bounds b = BoundsOf(con, 4);
  EXPECT_EQ(Edges(b), (Edges4{250, 350, 50, 250}));
  con.ClearScreen();
  con.DrawCircle(300, 150, 0, 4, std::nullopt, std::nullopt, 1.0f);
  EXPECT_EQ(BoundsOf(con, 4), (Bounds{300, 150, 300, 150, 1}));
}

TEST_F(Mode9, ArcRunsCounterClockwiseFromStartToEnd) {
  // The angles are in radians, just over three quarters and one quarter of a turn. Running
  // counter-clockwise from the bottom, the arc passes the rightmost point and ends at the top, so
  // nothing lies left of the centre's column.
  con.DrawCircle(300, 150, 50, 14, 4.713f, 1.571f, 1.0f);
  const Bounds b = BoundsOf(con, 14);
  EXPECT_EQ(b.left, 300);
  EXPECT_EQ(b.right, 350);
  EXPECT_EQ(b.top, 100);
  EXPECT_EQ(b.bottom, 200);
  EXPECT_EQ(con.pixel(300, 100), 14);  // top point
  EXPECT_EQ(con.pixel(300, 200), 14);  // bottom point
  EXPECT_EQ(con.pixel(350, 150), 14);  // rightmost point

  con.ClearScreen();
  // The same angles swapped give the other half, through the leftmost point.
  con.DrawCircle(300, 150, 50, 14, 1.571f, 4.713f, 1.0f);
  EXPECT_EQ(BoundsOf(con, 14).left, 250);
  EXPECT_EQ(BoundsOf(con, 14).right, 300);

  con.ClearScreen();
  // An arc from 0 to a full turn must not collapse to nothing because its two ends meet: it has as
  // many pixels as the circle drawn without angles.
  con.DrawCircle(300, 150, 50, 14, 0.0f, static_cast<float>(2 * std::numbers::pi), 1.0f);
  const auto whole = CountOf(con, 14);
  con.ClearScreen();
  con.DrawCircle(300, 150, 50, 14, std::nullopt, std::nullopt, 1.0f);
  EXPECT_EQ(CountOf(con, 14), whole);
}

TEST_F(Mode9, NegativeAnglesAddARadiusLine) {
  // The sign only asks for the line from the centre, and the size is the angle. -0.0001 therefore
  // gives the line to the right, and -1.5708, a quarter turn, the line up.
  con.DrawCircle(300, 150, 40, 2, -0.0001f, -1.5708f, 1.0f);
  for (int x = 300; x <= 340; ++x) EXPECT_EQ(con.pixel(x, 150), 2) << x;
  for (int y = 110; y <= 150; ++y) EXPECT_EQ(con.pixel(300, y), 2) << y;
  EXPECT_EQ(con.pixel(299, 151), 0);
}

// The widget's rounded end: a half circle that meets the ends of two lines.
TEST(GraphicsMode8, HalfCircleJoinsTheLinesItCloses) {
  Console con;
  con.SetScreenMode(8);
  con.DrawLine(565, 94, 630, 94, 15);
  con.DrawLine(565, 106, 630, 106, 15);
  // The arc's ends fall on (630, 94) and (630, 106), the right ends of the two lines, and its
  // rightmost point on (636, 100).
  con.DrawCircle(630, 100, 6, 15, 4.713f, 1.571f, 1.0f);
  con.DrawLine(565, 94, 565, 106, 15);
  con.FloodFill(598, 100, 8, 15);
  EXPECT_EQ(con.pixel(598, 100), 8);
  // Inside the round end, right of where the lines stop, so the fill passed from the straight part
  // into the half circle.
  EXPECT_EQ(con.pixel(634, 100), 8);
  EXPECT_EQ(con.pixel(598, 93), 0);
  EXPECT_EQ(con.pixel(598, 107), 0);
  EXPECT_EQ(con.pixel(637, 100), 0);
}

// ---------------------------------------------------------------- flood fill

TEST_F(Mode9, FloodFillStaysInsideAnOutlineThatTouchesOnlyAtCorners) {
  // A diamond: every side is a diagonal, so its pixels meet only at their corners.
  con.DrawLine(300, 100, 350, 150, 15);
  con.DrawLine(350, 150, 300, 200, 15);
  con.DrawLine(300, 200, 250, 150, 15);
  con.DrawLine(250, 150, 300, 100, 15);
  // Only a fill that steps up, down, left and right stays inside; a diagonal step would slip
  // between two outline pixels.
  con.FloodFill(300, 150, 8, 15);
  const Bounds inside = BoundsOf(con, 8);
  // From row 101 down to 149 the filled widths are 1, 3, 5 up to 97, which add up to 49 * 49. The
  // rows below the middle repeat them, and the middle row adds 99.
  EXPECT_EQ(Edges(inside), (Edges4{251, 349, 101, 199}));
  // Each row between the tips is filled between its two outline pixels.
  EXPECT_EQ(inside.count, 2 * 49 * 49 + 99);
  // These pixels lie just outside the outline. (251, 148) is a diagonal step from the filled (252,
  // 149), so it catches a fill that crosses corners.
  EXPECT_EQ(con.pixel(300, 99), 0);
  EXPECT_EQ(con.pixel(250, 149), 0);
  EXPECT_EQ(con.pixel(251, 148), 0);
}

// No pixel has the border colour 15 here, so the screen's edges alone must stop the fill. The
// first fill must also come to an end although painting changes nothing that could mark a pixel as
// done.
TEST_F(Mode9, FloodFillCoversTheWholeScreenAndStopsAtItsEdges) {
  con.FillBox(0, 0, 639, 349, 3);
  con.FloodFill(5, 5, 3, 15);  // fill colour equal to what is there already
  EXPECT_EQ(CountOf(con, 3), 640 * 350);
  con.FloodFill(639, 349, 4, 15);
  EXPECT_EQ(CountOf(con, 4), 640 * 350);
}

// The first start lies on the border itself, the others left of and below the screen. The last
// fill shows that the same box can be filled from inside, 99 by 99 pixels.
TEST_F(Mode9, FloodFillFromABorderPixelOrOffTheScreenFillsNothing) {
  con.DrawBox(100, 100, 200, 200, 15);
  con.FloodFill(100, 150, 8, 15);
  con.FloodFill(-1, 150, 8, 15);
  con.FloodFill(150, 400, 8, 15);
  EXPECT_EQ(CountOf(con, 8), 0);
  con.FloodFill(150, 150, 8, 15);
  EXPECT_EQ(BoundsOf(con, 8), (Bounds{101, 101, 199, 199, 99 * 99}));
}

// Only the border colour stops the fill. The box in colour 4 and the line in colour 2 are painted
// over, while the border keeps its 4 * 100 pixels.
TEST_F(Mode9, FloodFillCrossesOtherColoursButNotTheBorder) {
  con.DrawBox(100, 100, 200, 200, 15);
  con.FillBox(120, 120, 180, 180, 4);
  con.DrawLine(150, 101, 150, 199, 2);
  con.FloodFill(110, 110, 8, 15);
  EXPECT_EQ(CountOf(con, 8), 99 * 99);
  EXPECT_EQ(CountOf(con, 15), 400);
}

// ---------------------------------------------------------------- drawing commands

TEST_F(Mode9, DrawTurtleDrawsTheWidgetFigures) {
  // B makes the next move draw nothing and C sets the colour, so this is a blind move to (500, 70)
  // and then three lines in colour 15. The same lines on a second console give the expected
  // screen.
  con.DrawTurtle("BM500,70C15M565,70M565,118M500,118");
  Console expected;
  expected.SetScreenMode(9);
  expected.DrawLine(500, 70, 565, 70, 15);
  expected.DrawLine(565, 70, 565, 118, 15);
  expected.DrawLine(565, 118, 500, 118, 15);
  EXPECT_EQ(con.pixels(), expected.pixels());

  // No colour command: the colour of the last string stays in force.
  con.DrawTurtle("BM500,82M532,82M532,106M500,106M500,94M532,82");
  expected.DrawLine(500, 82, 532, 82, 15);
  expected.DrawLine(532, 82, 532, 106, 15);
  expected.DrawLine(532, 106, 500, 106, 15);
  expected.DrawLine(500, 106, 500, 94, 15);
  expected.DrawLine(500, 94, 532, 82, 15);
  EXPECT_EQ(con.pixels(), expected.pixels());
  EXPECT_EQ(con.pixel(500, 70), 15);
  // The left side was never drawn, and nothing spills beyond the starting corner.
  EXPECT_EQ(con.pixel(499, 70), 0);
}

TEST_F(Mode9, DrawTurtleSharesThePenWithTheOtherOperations) {
  con.DrawLine(10, 10, 40, 10, 1);
  con.DrawTurtle("C2M40,30");  // from where the line ended
  for (int y = 10; y <= 30; ++y) EXPECT_EQ(con.pixel(40, y), 2) << y;
  // From (40, 30): R10 goes to (50, 30), D5 to (50, 35), BL10 blindly to (40, 35). NU5 draws up to
  // (40, 30) and returns, and E2 goes diagonally up and right to (42, 33). Blanks and semicolons
  // only separate the commands.
  con.DrawTurtle("C3 R10; D5 BL10 NU5 E2");
  EXPECT_EQ(con.pixel(50, 30), 3);
  EXPECT_EQ(con.pixel(50, 35), 3);
  EXPECT_EQ(con.pixel(45, 35), 0);  // the blind move drew nothing
  EXPECT_EQ(con.pixel(40, 32), 3);  // "NU5" drew up from (40, 35) ...
  EXPECT_EQ(con.pixel(41, 34), 3);  // ... and "E2" starts where it began
  EXPECT_EQ(con.pixel(42, 33), 3);
  // Signed numbers make the move relative: from (42, 33) by +10 and -3 to (52, 30).
  con.DrawTurtle("C4M+10,-3");
  EXPECT_EQ(con.pixel(52, 30), 4);
}

// Covers unknown letters, missing numbers, a colour past 15 and a coordinate out of range. A
// string that is empty or holds only separators is valid and does nothing.
TEST_F(Mode9, DrawTurtleRefusesWhatItCannotRead) {
  for (const char* bad : {"X1", "M10", "M10,", "C16", "C", "M99999,1", "Q"}) {
    EXPECT_THROW(con.DrawTurtle(bad), FatalError) << bad;
  }
  con.DrawTurtle("");
  con.DrawTurtle(" ; ");
}

// ---------------------------------------------------------------- palette

TEST(Palette, DefaultsFollowTheMode) {
  Console con;
  con.SetScreenMode(9);
  // In mode 9 an entry holds one of 64 colours, so the defaults are not simply 0 to 15: entry 6 is
  // 20, and entries 8 to 15 are 56 to 63. Mode 8 maps each entry to itself.
  EXPECT_EQ(con.palette(),
            (std::array<uint8_t, 16>{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}));
  con.SetScreenMode(8);
  for (int a = 0; a < 16; ++a) EXPECT_EQ(con.palette()[static_cast<std::size_t>(a)], a);
}

TEST_F(Mode9, PaletteEntryRecoloursWithoutTouchingPixels) {
  con.FillBox(0, 0, 10, 10, 9);
  const auto pixels = con.pixels();
  ChangeReader reader;
  // Takes up the changes made so far, so that the next whole-screen report can only come from the
  // palette. The stored pixels are palette indexes and stay as they are, yet the reader must
  // redraw everything.
  reader.Take(con);
  con.SetPaletteEntry(9, 1);
  EXPECT_EQ(con.palette()[9], 1);
  EXPECT_TRUE(reader.Take(con).whole);
  EXPECT_EQ(con.pixels(), pixels);
  con.SetPaletteEntry(3, 63);
  con.ResetPalette();
  EXPECT_EQ(con.palette()[9], 57);
  EXPECT_EQ(con.palette()[3], 3);
  EXPECT_TRUE(reader.Take(con).whole);
  con.ClearScreen();  // leaves the palette alone
  // An entry changed from its default is needed here: after the reset above, a clear that wrongly
  // restored the palette would go unnoticed.
  con.SetPaletteEntry(4, 0);
  con.ClearScreen();
  EXPECT_EQ(con.palette()[4], 0);
}

// The entry runs from 0 to 15 in both modes, but the colour's limit follows the mode: 63 in mode 9
// and 15 in mode 8.
TEST(Palette, RefusesEntriesAndColoursOutOfRange) {
  Console con;
  con.SetScreenMode(9);
  EXPECT_THROW(con.SetPaletteEntry(16, 1), FatalError);
  EXPECT_THROW(con.SetPaletteEntry(-1, 1), FatalError);
  EXPECT_THROW(con.SetPaletteEntry(1, 64), FatalError);
  con.SetScreenMode(8);
  EXPECT_THROW(con.SetPaletteEntry(1, 16), FatalError);
  con.SetPaletteEntry(1, 15);
  EXPECT_EQ(con.palette()[1], 15);
}

// ---------------------------------------------------------------- ROM font

TEST(RomFont, RowsOfAComeTopRowFirst) {
  Console con;
  int nonblank = 0;
  for (int row = 0; row < 8; ++row) {
    const int value = con.RomFontRow(65, static_cast<int16_t>(row));
    EXPECT_EQ(value, con.font8().Row('A', row));
    nonblank += value != 0;
  }
  // Keeps the comparison above from passing on an empty glyph.
  EXPECT_GE(nonblank, 5);
  EXPECT_EQ(con.RomFontRow(65, 7), 0);  // the line under the letter
  EXPECT_NE(con.RomFontRow(65, 0), con.RomFontRow(65, 3));
}

// The address is code * 8 + row, cut to 16 bits, in a table of 256 * 8 = 2048 bytes. Code 65 row 8
// is 528, the first row of 66. Code 8192 gives 65536, which wraps to 0, while code 0 row -1 wraps
// to 65535, outside the table.
TEST(RomFont, OffsetsAreSixteenBitAddressesIntoOneTable) {
  Console con;
  struct Case {
    int16_t code, row;
    int glyph, glyph_row;  // -1: outside the table, reads 0
  };
  for (const Case c : {Case{65, 8, 66, 0}, Case{66, -1, 65, 7}, Case{200, 3, 200, 3},
                       Case{255, 7, 255, 7}, Case{256, 0, -1, 0}, Case{-1, 0, -1, 0},
                       Case{8192, 2, 0, 2}, Case{8192 + 65, 1, 65, 1}, Case{0, -1, -1, 0}}) {
    const int expected = c.glyph < 0 ? 0 : con.font8().Row(c.glyph, c.glyph_row);
    EXPECT_EQ(con.RomFontRow(c.code, c.row), expected) << c.code << "," << c.row;
  }
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// The widget drawing: closed figures whose sloped sides meet their neighbours only at
// pixel corners, filled one after another with the same colour.
TEST(GraphicsMode8, WidgetFillsStayInsideTheirFigures) {
  Console con;
  con.SetScreenMode(8);
  // Lines at 70, 82, 94, 106, 118 and 130. The pair at 94 and 106 continues further right, where
  // the half circle closes it.
  for (int y = 70; y <= 130; y += 12)
    con.DrawLine(10, static_cast<float>(y), 500, static_cast<float>(y), 15);
  for (int y = 94; y <= 106; y += 12)
    con.DrawLine(565, static_cast<float>(y), 630, static_cast<float>(y), 15);
  con.DrawCircle(630, 100, 6, 15, 4.713f, 1.571f, 1.0f);
  con.DrawLine(500, 130, 565, 118, 15);
  con.DrawTurtle("BM500,70C15M565,70M565,118M500,118");
  con.DrawTurtle("BM500,82M532,82M532,106M500,106M500,94M532,82");
  const auto outline = BoundsOf(con, 15).count;

  // The figure has its corners at (500, 94), (532, 82), (532, 106) and (500, 106). The fill starts
  // near the upper right corner, close to the sloped side where a leak would be likeliest.
  con.FloodFill(531, 85, 8, 15);
  Bounds quad = BoundsOf(con, 8);
  EXPECT_EQ(Edges(quad), (Edges4{501, 531, 83, 105}));

  // A copy taken before the second fill. Both fills use colour 8, so only a comparison shows which
  // pixels the second one changed.
  Console before = con;
  con.FloodFill(598, 95, 8, 15);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (con.pixel(x, y) == before.pixel(x, y)) continue;
      // Columns 566 to 635 and rows 95 to 105 lie strictly between the left side at 565, the arc's
      // rightmost point at 636 and the two lines.
      ASSERT_TRUE(x >= 566 && x <= 635 && y >= 95 && y <= 105) << x << "," << y;
    }
  }
  // The centres at 76, 100 and 124 lie midway between two of the long lines, so with radius 6 each
  // circle reaches from one line's row to the next. The pixels 7 above and below the centre are
  // just outside it.
  for (int y = 76; y <= 124; y += 24) {
    con.DrawCircle(8, static_cast<float>(y), 6, 15, std::nullopt, std::nullopt, 1.0f);
    con.FloodFill(8, static_cast<float>(y), 8, 15);
    EXPECT_EQ(con.pixel(8, y), 8);
    EXPECT_EQ(con.pixel(8, y - 7), 0);
    EXPECT_EQ(con.pixel(8, y + 7), 0);
  }
  EXPECT_GT(BoundsOf(con, 15).count, outline);
  EXPECT_EQ(con.pixel(20, 75), 0);  // between the lines, outside every figure
}

}  // namespace
}  // namespace kx
