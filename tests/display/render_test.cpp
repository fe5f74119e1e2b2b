/*
 * Checks pixel by pixel how a console's screen is drawn into a Picture: colour values, text cells
 * of each size, blinking, graphics modes with their palettes, and the reshaping for a display. The
 * fixture gives the console hand-made fonts of 8 and 14 rows. Tests poke cells or draw, call
 * Render, and read the result through PixelAt. The picture is a snapshot, so a change to the
 * console shows only after another Render, and the blink phase is a flag the caller passes in.
 */
#include "display/render.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/machine.h"

namespace kx {
namespace {

constexpr uint8_t kA = 'A';
constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kRed{0xAA, 0x00, 0x00};
constexpr Rgb kBrown{0xAA, 0x55, 0x00};
constexpr Rgb kWhite{0xAA, 0xAA, 0xAA};
constexpr Rgb kLightBlue{0x55, 0x55, 0xFF};
constexpr Rgb kLightRed{0xFF, 0x55, 0x55};
constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
constexpr Rgb kBrightWhite{0xFF, 0xFF, 0xFF};

// A font whose "A" is a diagonal, one pixel per row moving right and starting again every
// eight rows, so every pixel of a cell can be worked out by hand.
Font DiagonalFont(int height) {
  Font font;
  font.height = height;
  font.rows.assign(static_cast<std::size_t>(256 * height), 0);
  for (int line = 0; line < height; ++line) {
    font.rows[static_cast<std::size_t>(kA * height + line)] =
        static_cast<uint8_t>(0x80 >> (line % 8));
    // Character 219 is a solid block, which lets a test check a cell's far corners.
    font.rows[static_cast<std::size_t>(219 * height + line)] = 0xFF;
  }
  return font;
}

Rgb PixelAt(const Picture& picture, int x, int y) {
  // Pixels are stored row by row, three bytes each; x and y must lie inside the picture.
  const auto at = static_cast<std::size_t>((y * picture.width + x) * 3);
  return {picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2]};
}

class RenderTest : public ::testing::Test {
 protected:
  // The fonts must stay declared before con_: members are built in this order, and Options hands
  // the console pointers to them. They are also destroyed after it.
  Font font8_ = DiagonalFont(8);
  Font font14_ = DiagonalFont(14);
  Console con_{Options()};
  Picture picture_;

  ConsoleOptions Options() const {
    ConsoleOptions options;
    options.font8 = &font8_;
    options.font14 = &font14_;
    return options;
  }

  void PokeCell(int row, int column, uint8_t ch, uint8_t attribute) {
    // Row and column count from 1, so cell (2, 3) has its top-left pixel at (16, 14) in the 80 x
    // 25 text size.
    const int offset = test::CellOffset(con_, row, column);
    con_.PokeVideo(offset, ch);
    con_.PokeVideo(offset + 1, attribute);
  }
  void Render(bool blink_visible = true) { RenderScreen(con_, blink_visible, picture_); }
  void ExpectSize(int width, int height) {
    EXPECT_EQ(picture_.width, width);
    EXPECT_EQ(picture_.height, height);
    // The byte count is checked too, so a picture that changes size may not keep leftover rows.
    EXPECT_EQ(picture_.rgb.size(), static_cast<std::size_t>(width * height * 3));
  }
};

TEST(RenderColours, TextColoursFollowTheDefaultEgaPalette) {
  // Colour 6 breaks the regular pattern: its green is 0x55 and not 0xAA, which makes it brown
  // instead of dark yellow.
  const std::array<Rgb, 16> expected = {{{0x00, 0x00, 0x00},
                                         {0x00, 0x00, 0xAA},
                                         {0x00, 0xAA, 0x00},
                                         {0x00, 0xAA, 0xAA},
                                         {0xAA, 0x00, 0x00},
                                         {0xAA, 0x00, 0xAA},
                                         {0xAA, 0x55, 0x00},
                                         {0xAA, 0xAA, 0xAA},
                                         {0x55, 0x55, 0x55},
                                         {0x55, 0x55, 0xFF},
                                         {0x55, 0xFF, 0x55},
                                         {0x55, 0xFF, 0xFF},
                                         {0xFF, 0x55, 0x55},
                                         {0xFF, 0x55, 0xFF},
                                         {0xFF, 0xFF, 0x55},
                                         {0xFF, 0xFF, 0xFF}}};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(TextRgb(colour), expected[static_cast<std::size_t>(colour)]) << colour;
    // Mode 8 must use the same 16 colours as text, without the six-bit mixing of mode 9.
    EXPECT_EQ(DisplayRgb(8, colour), expected[static_cast<std::size_t>(colour)]) << colour;
  }
}

TEST(RenderColours, SixBitDisplayColoursMixTwoThirdsAndOneThird) {
  struct Case {
    int display;
    Rgb rgb;
  };
  // Bits 0 to 2 add 0xAA to blue, green and red, and bits 3 to 5 add 0x55 in the same order. So
  // 20, which is 16 + 4, gives green 0x55 and red 0xAA, the brown of the text colours.
  const Case cases[] = {{0, kBlack},
                        {1, kBlue},
                        {4, {0xAA, 0x00, 0x00}},
                        {8, {0x00, 0x00, 0x55}},
                        {20, kBrown},
                        {32, {0x55, 0x00, 0x00}},
                        {56, {0x55, 0x55, 0x55}},
                        {6, {0xAA, 0xAA, 0x00}},
                        {63, kBrightWhite}};
  for (const Case& c : cases) EXPECT_EQ(DisplayRgb(9, c.display), c.rgb) << c.display;
}

TEST(RenderColours, BlinkShowsSixteenFramesAndHidesSixteen) {
  // The frames tested are the edges of a 32-frame cycle: 15 and 16 where the text goes, 31 and 32
  // where it returns.
  EXPECT_TRUE(BlinkVisible(0));
  EXPECT_TRUE(BlinkVisible(15));
  EXPECT_FALSE(BlinkVisible(16));
  EXPECT_FALSE(BlinkVisible(31));
  EXPECT_TRUE(BlinkVisible(32));
}

TEST_F(RenderTest, EightyByTwentyFiveUsesFourteenRowCells) {
  PokeCell(2, 3, kA, 0x1E);  // yellow on blue
  Render();
  ExpectSize(640, 350);
  for (int line = 0; line < 14; ++line) {
    const int y = 14 + line;
    EXPECT_EQ(PixelAt(picture_, 16 + line % 8, y), kYellow) << line;
    EXPECT_EQ(PixelAt(picture_, 16 + (line + 1) % 8, y), kBlue) << line;
  }
  EXPECT_EQ(PixelAt(picture_, 15, 14), kBlack);  // the cell to the left holds a blank
  // This pixel and the next two lie just right of, above and below the cell, so drawing that
  // spills over is caught.
  EXPECT_EQ(PixelAt(picture_, 24, 14), kBlack);
  EXPECT_EQ(PixelAt(picture_, 16, 13), kBlack);
  EXPECT_EQ(PixelAt(picture_, 16, 28), kBlack);
}

TEST_F(RenderTest, FortyColumnsDoubleEveryPixelInWidth) {
  con_.SetTextSize(40, 25);
  PokeCell(1, 2, kA, 0x4F);  // bright white on red
  PokeCell(25, 40, 219, 0x0E);
  Render();
  ExpectSize(640, 350);
  EXPECT_EQ(PixelAt(picture_, 16, 0), kBrightWhite);
  EXPECT_EQ(PixelAt(picture_, 17, 0), kBrightWhite);
  EXPECT_EQ(PixelAt(picture_, 18, 0), kRed);
  EXPECT_EQ(PixelAt(picture_, 18, 1), kBrightWhite);
  EXPECT_EQ(PixelAt(picture_, 31, 7), kBrightWhite);
  EXPECT_EQ(PixelAt(picture_, 30, 0), kRed);
  EXPECT_EQ(PixelAt(picture_, 15, 0), kBlack);
  // The last cell reaches the picture's bottom-right corner.
  EXPECT_EQ(PixelAt(picture_, 624, 336), kYellow);
  EXPECT_EQ(PixelAt(picture_, 639, 349), kYellow);
  EXPECT_EQ(PixelAt(picture_, 623, 349), kBlack);
}

TEST_F(RenderTest, EightyByFortyThreeUsesEightRowCellsAndLeavesTheRestBlack) {
  con_.SetTextSize(80, 43);
  // A blue background in every cell sets the text area apart from the unused strip: 43 rows of 8
  // lines end at 344, and the last six lines must stay black.
  for (int row = 1; row <= 43; ++row) {
    for (int column = 1; column <= 80; ++column) PokeCell(row, column, ' ', 0x10);
  }
  PokeCell(43, 80, kA, 0x1E);
  Render();
  ExpectSize(640, 350);
  for (int line = 0; line < 8; ++line) {
    // The last cell starts at x 79 * 8 = 632 and y 42 * 8 = 336.
    EXPECT_EQ(PixelAt(picture_, 632 + line, 336 + line), kYellow) << line;
    EXPECT_EQ(PixelAt(picture_, 632 + (line + 1) % 8, 336 + line), kBlue) << line;
  }
  EXPECT_EQ(PixelAt(picture_, 0, 0), kBlue);
  EXPECT_EQ(PixelAt(picture_, 0, 343), kBlue);
  for (int y = 344; y < 350; ++y) {
    EXPECT_EQ(PixelAt(picture_, 0, y), kBlack);
    EXPECT_EQ(PixelAt(picture_, 639, y), kBlack);
  }
}

TEST_F(RenderTest, BlinkingCellsShowTheirForegroundOnlyInTheVisiblePhase) {
  PokeCell(1, 1, kA, 0x80 | 0x1C);  // blinking light red on blue
  PokeCell(1, 2, kA, 0x1C);         // the same, steady
  Render(true);
  EXPECT_EQ(PixelAt(picture_, 0, 0), kLightRed);
  EXPECT_EQ(PixelAt(picture_, 1, 0), kBlue);
  Render(false);
  // In the hidden phase the glyph is painted in its own background colour, so the cell stays blue
  // and does not turn black.
  EXPECT_EQ(PixelAt(picture_, 0, 0), kBlue);
  EXPECT_EQ(PixelAt(picture_, 1, 0), kBlue);
  // The steady cell beside it must look the same in both phases.
  EXPECT_EQ(PixelAt(picture_, 8, 0), kLightRed);
}

// The rows that hold blinking cells are all a phase turn changes: the picture of one phase
// with just those rows drawn again at the other is the other phase's picture.
TEST_F(RenderTest, BlinkingRowsAreAllThatAPhaseTurnChanges) {
  struct Case {
    const char* name;
    int columns;
    std::vector<std::pair<int, int>> blinking;  // row and column, from 1
    int first, last;                            // rows from 0; none when first > last
  };
  // The span runs from the first blinking row to the last and takes in the rows between. With
  // blinking cells in rows 7 and 9 it is 6 to 8, although row 8, index 7, has none.
  const Case cases[] = {
      {"nothing blinks", 80, {}, 0, -1},
      {"the last cell of a row", 80, {{3, 80}}, 2, 2},
      {"the first and the last rows", 80, {{1, 1}, {25, 5}}, 0, 24},
      {"forty columns", 40, {{7, 40}, {9, 1}}, 6, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected spans need the cells of the previous case to be gone after this call; rows 1
    // and 25 left from the third case would widen the fourth case's span.
    con_.SetTextSize(c.columns, 25);
    PokeCell(12, 3, kA, 0x1C);  // steady text between
    for (const auto& [row, column] : c.blinking) PokeCell(row, column, kA, 0x80 | 0x1C);
    const RowSpan rows = BlinkingRows(con_);
    EXPECT_EQ(rows.first, c.first);
    EXPECT_EQ(rows.last, c.last);
    Render(true);
    // With no blinking row nothing is redrawn, and the visible picture must already equal the
    // hidden one.
    if (rows.first <= rows.last) RenderRows(con_, false, rows.first, rows.last, picture_);
    Picture hidden;
    RenderScreen(con_, false, hidden);
    EXPECT_EQ(picture_.rgb, hidden.rgb);
  }
}

TEST_F(RenderTest, TheGraphicsModesHaveNoBlinkingRows) {
  PokeCell(2, 2, kA, 0x80 | 0x1C);
  con_.SetScreenMode(9);
  // In text mode this byte would be the first cell's attribute, with the blink bit set. In a
  // graphics mode it is pixel data and must not be taken for one.
  con_.PokeVideo(1, 0xFF);
  const RowSpan rows = BlinkingRows(con_);
  EXPECT_GT(rows.first, rows.last);
}

TEST_F(RenderTest, BackgroundUsesOnlyBitsFourToSix) {
  PokeCell(1, 1, ' ', 0x70);  // white background
  // Bit 7 is the blink flag, so the background of 0xF0 is 7 and not 15.
  PokeCell(1, 2, ' ', 0xF0);  // blink bit set: still white, not bright white
  Render(true);
  EXPECT_EQ(PixelAt(picture_, 0, 0), kWhite);
  EXPECT_EQ(PixelAt(picture_, 8, 0), kWhite);
}

TEST_F(RenderTest, ModeNineShowsTextFromTheFourteenRowFont) {
  con_.SetScreenMode(9);
  con_.SetColors(12);
  con_.LocateCursor(2, 3);
  con_.PutText("A");
  Render();
  ExpectSize(640, 350);
  // The text is drawn in a graphics mode but must fill the same pixels as a text cell at row 2,
  // column 3, with all 14 font lines used.
  for (int line = 0; line < 14; ++line) {
    EXPECT_EQ(PixelAt(picture_, 16 + line % 8, 14 + line), kLightRed) << line;
    EXPECT_EQ(PixelAt(picture_, 16 + (line + 1) % 8, 14 + line), kBlack) << line;
  }
}

TEST_F(RenderTest, ModeNineAtFortyThreeRowsShowsTextFromTheEightRowFont) {
  con_.SetScreenMode(9);
  // The row count changes the font as well: 43 rows fit in 350 lines only with 8-line characters.
  con_.SetTextSize(80, 43);
  con_.SetColors(14);
  con_.LocateCursor(43, 80);
  con_.PutText("A");
  Render();
  ExpectSize(640, 350);
  for (int line = 0; line < 8; ++line) {
    EXPECT_EQ(PixelAt(picture_, 632 + line, 336 + line), kYellow) << line;
  }
  EXPECT_EQ(PixelAt(picture_, 639, 349), kBlack);
}

TEST_F(RenderTest, ModeNinePaletteChangesRecolourPixelsAtOnce) {
  con_.SetScreenMode(9);
  con_.FillBox(10, 10, 20, 20, 1);
  con_.FillBox(30, 10, 40, 20, 6);
  Render();
  EXPECT_EQ(PixelAt(picture_, 15, 15), kBlue);
  EXPECT_EQ(PixelAt(picture_, 35, 15), kBrown);
  // The boxes are not drawn again. Their pixels keep colour numbers 1 and 6, which are looked up
  // in the palette at the next Render, so both change colour there.
  con_.SetPaletteEntry(1, 63);
  con_.SetPaletteEntry(6, 8);
  Render();
  EXPECT_EQ(PixelAt(picture_, 15, 15), kBrightWhite);
  EXPECT_EQ(PixelAt(picture_, 35, 15), (Rgb{0x00, 0x00, 0x55}));
  // Colour 0 was not reassigned, so the background must stay black.
  EXPECT_EQ(PixelAt(picture_, 0, 0), kBlack);
}

TEST_F(RenderTest, ModeEightIsTwoHundredRowsOfCgaColours) {
  con_.SetScreenMode(9);
  // Rendering in mode 9 first leaves a 640 x 350 picture, which the mode 8 render below has to
  // bring down to 640 x 200.
  Render();
  con_.SetScreenMode(8);
  con_.FillBox(0, 0, 639, 199, 6);
  con_.SetColors(14);
  // Row 25 starts at y 24 * 8 = 192 and ends on the last line of the screen.
  con_.LocateCursor(25, 1);
  con_.PutText("A");
  Render();
  ExpectSize(640, 200);
  EXPECT_EQ(PixelAt(picture_, 320, 100), kBrown);
  for (int line = 0; line < 8; ++line) {
    EXPECT_EQ(PixelAt(picture_, line, 192 + line), kYellow) << line;
    // The character's own black background must replace the brown fill around the glyph.
    EXPECT_EQ(PixelAt(picture_, (line + 1) % 8, 192 + line), kBlack) << line;
  }
  // Mode 8 reads 9 as one of the 16 colours, light blue. As a six-bit mode 9 value it would be
  // pure blue, 0x0000FF.
  con_.SetPaletteEntry(6, 9);
  Render();
  EXPECT_EQ(PixelAt(picture_, 639, 199), kLightBlue);
}

// Every output pixel is the picture pixel nearest its centre, whether the frame is larger or
// smaller than the picture in each direction (and the same size).
TEST(ShapeForDisplay, EachPixelIsTheNearestPicturePixel) {
  struct Case {
    int width, height, out_width, out_height;
  };
  // The sizes cover growth in both directions, growth in height alone, no change, and the two
  // mixed cases: 7 x 5 to 3 x 11 gets narrower and taller, 3 x 9 to 10 x 2 wider and lower.
  const Case cases[] = {{640, 350, 1280, 960}, {640, 200, 640, 480}, {640, 350, 640, 480},
                        {7, 5, 3, 11},         {5, 5, 5, 5},         {3, 9, 10, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " to " +
                 std::to_string(c.out_width) + "x" + std::to_string(c.out_height));
    Picture picture;
    picture.width = c.width;
    picture.height = c.height;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // Each pixel records its own position, with x split over two bytes because it goes up to
        // 639. y keeps only its low byte, so just rows 256 apart look alike.
        picture.rgb.push_back(static_cast<uint8_t>(x));
        picture.rgb.push_back(static_cast<uint8_t>(x >> 8));
        picture.rgb.push_back(static_cast<uint8_t>(y));
      }
    }
    const Picture shaped = ShapeForDisplay(picture, c.out_width, c.out_height);
    ASSERT_EQ(shaped.width, c.out_width);
    ASSERT_EQ(shaped.height, c.out_height);
    ASSERT_EQ(shaped.rgb.size(), static_cast<std::size_t>(c.out_width * c.out_height * 3));
    // Mismatches are counted and checked once; a bad 1280 x 960 result could otherwise report over
    // a million failures.
    int wrong = 0;
    for (int y = 0; y < c.out_height; ++y) {
      for (int x = 0; x < c.out_width; ++x) {
        // The pixel's centre, x + 1/2, is scaled in whole numbers by doubling both sides. From 7
        // columns to 3, x of 0, 1 and 2 gives 7/6, 21/6 and 35/6, which round down to 1, 3 and 5.
        const int sx = (2 * x + 1) * c.width / (2 * c.out_width);
        const int sy = (2 * y + 1) * c.height / (2 * c.out_height);
        if (PixelAt(shaped, x, y) != PixelAt(picture, sx, sy)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace kx
