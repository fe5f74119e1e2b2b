// Text on the pixel screen: glyph cells, the video BIOS services and screen reading.
#include <gtest/gtest.h>

#include <vector>

#include "console/change_reader.h"
#include "support/machine.h"

namespace kx {
namespace {

// Whether the cell shows the glyph of ch: set pixels in ink, the others in paper.
bool CellShows(const Console& con, int row, int column, uint8_t ch, uint8_t ink, uint8_t paper) {
  // The height is read from the console because the same mode can have cells of 14 or 8 pixel
  // rows, depending on the text grid; the width is 8 in both.
  const int h = con.cell_height();
  for (int k = 0; k < h; ++k) {
    const uint8_t bits = con.cell_font().Row(ch, k);
    for (int i = 0; i < 8; ++i) {
      // The top bit of a font byte is the leftmost pixel: 0x80 gives ink at i = 0 and paper at the
      // other seven positions.
      const uint8_t want = (bits & (0x80 >> i)) ? ink : paper;
      // Cells count from 1 and pixels from 0, so with 14-row cells row 3, column 10 begins at
      // pixel (72, 28).
      if (con.pixel(8 * (column - 1) + i, h * (row - 1) + k) != want) return false;
    }
  }
  return true;
}

// With the same colour as ink and paper the glyph no longer matters: the cell passes when all its
// pixels have that colour.
bool CellFilled(const Console& con, int row, int column, uint8_t colour) {
  return CellShows(con, row, column, 219, colour, colour);
}

// Gives each test a fresh console in mode 9, 640 x 350 pixels with 25 rows of 14-pixel cells until
// a test changes the grid. The two helpers load the registers they need before calling the video
// BIOS, so the values left in regs by an earlier call do no harm.
class GraphicsText : public ::testing::Test {
 protected:
  void SetUp() override { con.SetScreenMode(9); }

  // Write string, write mode 0, at a 1-based row and column.
  void WriteString(const std::string& text, int row, int column, int attribute) {
    Regs& r = regs;
    // AH = 13h selects write string and AL = 0 the mode that takes one attribute for the whole
    // text, from BL, and does not move the cursor.
    r.ax = 0x1300;
    r.bx = static_cast<uint16_t>(attribute);
    r.cx = static_cast<uint16_t>(text.size());
    // DH holds the row and DL the column, both from 0: row 5, column 7 becomes 0x0406.
    r.dx = static_cast<uint16_t>((row - 1) * 256 + column - 1);
    r.es = con.StringSegment();
    r.bp = con.StringOffset(text);
    con.CallVideoBios(r);
  }
  // Function 6 scrolls up and 7 down, with the line count in AL and the blanking attribute in BH.
  // Both corners belong to the window and are given from 1 here; the BIOS takes them from 0. A
  // count of 0 blanks the whole window.
  void Scroll(int function, int lines, int top, int left, int bottom, int right, int fill = 0) {
    Regs& r = regs;
    r.ax = static_cast<uint16_t>(function * 256 + lines);
    r.bx = static_cast<uint16_t>(fill * 256);
    r.cx = static_cast<uint16_t>((top - 1) * 256 + left - 1);
    r.dx = static_cast<uint16_t>((bottom - 1) * 256 + right - 1);
    con.CallVideoBios(r);
  }

  Console con;
  Regs regs;
};

TEST_F(GraphicsText, PutTextDrawsGlyphsInTheForegroundOnAttributeZero) {
  // A coloured screen under the text shows that PutText paints the paper pixels 0 too; on a black
  // screen a routine that drew just the lit pixels would pass as well.
  con.FillBox(0, 0, 639, 349, 5);
  con.SetColors(14);
  con.LocateCursor(3, 10);
  con.PutText("Hi");
  EXPECT_TRUE(CellShows(con, 3, 10, 'H', 14, 0));
  EXPECT_TRUE(CellShows(con, 3, 11, 'i', 14, 0));
  EXPECT_EQ(con.pixel(8 * 11, 2 * 14), 5);  // the cell after the text is untouched
  EXPECT_EQ(con.ScreenCharAt(3, 10), 'H');
  EXPECT_EQ(con.ScreenCharAt(3, 11), 'i');
}

TEST_F(GraphicsText, CellsFollowTheGridsFont) {
  struct Case {
    int mode, rows, height;
  };
  // The cell height is the screen's pixel height divided by the rows, rounded down: 350 / 25 = 14,
  // 350 / 43 = 8 with 6 pixel rows left over, and 200 / 25 = 8 in mode 8.
  for (const Case c : {Case{9, 25, 14}, Case{9, 43, 8}, Case{8, 25, 8}}) {
    Console machine;
    machine.SetScreenMode(static_cast<int16_t>(c.mode));
    machine.SetTextSize(80, static_cast<int16_t>(c.rows));
    EXPECT_EQ(machine.cell_height(), c.height);
    // The last cell of the grid is the strictest place: a wrong cell height would put the glyph
    // elsewhere, and a scroll after column 80 would move it off the row.
    machine.LocateCursor(static_cast<int16_t>(c.rows), 80);
    machine.PutText("W");
    EXPECT_TRUE(CellShows(machine, c.rows, 80, 'W', 7, 0)) << c.mode << "/" << c.rows;
    // Compares addresses, so the console must hand out its own font object and not an equal copy.
    EXPECT_EQ(&machine.cell_font(), c.height == 8 ? &machine.font8() : &machine.font14());
    EXPECT_EQ(machine.ScreenCharAt(static_cast<int16_t>(c.rows), 80), 'W');
  }
}

TEST_F(GraphicsText, ScreenCharAtReadsBlankCellsAsSpacesAndUnknownPatternsAsZero) {
  EXPECT_EQ(con.ScreenCharAt(1, 1), 32);
  // Pixels 0 to 7 by 0 to 13 are exactly the first cell, so a filled box is the same picture as
  // the full block, code 219.
  con.FillBox(0, 0, 7, 13, 6);
  EXPECT_EQ(con.ScreenCharAt(1, 1), 219);
  con.FillBox(8, 0, 8, 0, 6);  // a single pixel is no glyph
  EXPECT_EQ(con.ScreenCharAt(1, 2), 0);
  EXPECT_THROW(con.ScreenCharAt(26, 1), FatalError);
}

// A font that lacks rows or glyphs never makes a read leave its table, and the machine
// takes only fonts of its cells' heights.
TEST(ConsoleFonts, ShortFontsAreRefusedAndTheirReadsStayInside) {
  struct Case {
    const char* name;
    int height;
    std::size_t bytes;
    bool as_font8;
  };
  for (const Case c : {Case{"6 rows as the 8-row font", 6, 256 * 6, true},
                       Case{"16 rows as the 8-row font", 16, 256 * 16, true},
                       Case{"8 rows as the 14-row font", 8, 256 * 8, false},
                       Case{"100 bytes of an 8-row font", 8, 100, true},
                       Case{"no bytes of a 14-row font", 14, 0, false}}) {
    Font font;
    font.height = c.height;
    font.rows.assign(c.bytes, 0xFF);
    // The last byte of a complete font is still read as 0xFF: with 6 rows it is 255 * 6 + 5 = 1535
    // of 1536 bytes. With 100 bytes the same glyph lies past the end and reads as 0.
    EXPECT_EQ(font.Row(255, c.height - 1), c.bytes >= 256u * c.height ? 0xFF : 0) << c.name;
    // Row 13 must be checked against the height as well as the table size. In the 6-row font 65 *
    // 6 + 13 = 403 is inside the table but belongs to another glyph, so the result has to be 0.
    EXPECT_EQ(font.Row(65, 13), c.height > 13 && c.bytes > 65u * c.height + 13 ? 0xFF : 0)
        << c.name;
    EXPECT_EQ(font.Row(0, -1), 0) << c.name;
    ConsoleOptions options;
    (c.as_font8 ? options.font8 : options.font14) = &font;
    EXPECT_THROW(Console{options}, std::invalid_argument) << c.name;
  }
}

// ---------------------------------------------------------------- write string

TEST_F(GraphicsText, WriteStringPlainPaintsGlyphAndClearsTheRest) {
  // The colour 3 underneath tells painted paper, which becomes 0, from the untouched cell after
  // the text, which stays 3.
  con.FillBox(0, 0, 639, 349, 3);
  WriteString("AB", 5, 7, 12);
  EXPECT_TRUE(CellShows(con, 5, 7, 'A', 12, 0));
  EXPECT_TRUE(CellShows(con, 5, 8, 'B', 12, 0));
  EXPECT_TRUE(CellFilled(con, 5, 9, 3));
  EXPECT_EQ(con.cursor_row(), 1);  // write mode 0 leaves the cursor
}

TEST_F(GraphicsText, FullBlockFillsTheCellWithTheAttribute) {
  // 0xDB is 219, the full block: all its pixels are lit, so the attribute alone decides the cell's
  // colour.
  WriteString(std::string(3, '\xDB'), 2, 1, 6);
  for (int column = 1; column <= 3; ++column) EXPECT_TRUE(CellFilled(con, 2, column, 6));
  EXPECT_TRUE(CellFilled(con, 2, 4, 0));
}

TEST_F(GraphicsText, ExclusiveOrWritesCombineAndWritingTwiceRestores) {
  con.DrawCircle(300, 100, 80, 9, std::nullopt, std::nullopt, 0.6f);
  WriteString(std::string(5, '\xDB'), 7, 36, 4);  // a background of colour 4
  // A copy of the whole screen, circle included, so the last check also catches stray changes
  // outside the text.
  const auto before = con.pixels();
  // Adding 128 sets bit 7 of the attribute, which asks for exclusive-or with the remaining colour
  // 10. Lit pixels go from 4 to 4 ^ 10 = 14 and the rest stay 4; the second write turns 14 ^ 10
  // back into 4.
  WriteString("Xy z", 7, 36, 10 + 128);
  EXPECT_TRUE(CellShows(con, 7, 36, 'X', 4 ^ 10, 4));
  EXPECT_TRUE(CellShows(con, 7, 37, 'y', 4 ^ 10, 4));
  EXPECT_EQ(con.ScreenCharAt(7, 36), 'X');  // read back on its painted background
  EXPECT_EQ(con.ScreenCharAt(7, 37), 'y');
  WriteString("Xy z", 7, 36, 10 + 128);
  EXPECT_EQ(con.pixels(), before);
}

// Every printable character of the code page, drawn in 8 x 8 cells on black, exclusive-or'd
// over a painted cell, and painted over by a background box, reads back as itself: glyphs
// with most of their pixels lit included.
struct ReadBackGrid {
  int mode, rows;
};

// GoogleTest finds this by its name and the argument's type, and uses it to show a parameter as
// readable text, such as mode9_rows43.
void PrintTo(const ReadBackGrid& g, std::ostream* out) {
  *out << "mode" << g.mode << "_rows" << g.rows;
}

class ScreenCharAtIn8x8Cells : public ::testing::TestWithParam<ReadBackGrid> {};

TEST_P(ScreenCharAtIn8x8Cells, ReadsEveryPrintableCharacterInBothColourAssignments) {
  Console con;
  con.SetScreenMode(static_cast<int16_t>(GetParam().mode));
  con.SetTextSize(80, static_cast<int16_t>(GetParam().rows));
  // Stops the test at once on another height, because the glyph comparisons and boxes below are
  // written for 8 rows.
  ASSERT_EQ(con.cell_height(), 8);
  const Font& font = con.cell_font();
  int many_lit = 0;
  for (int code = 33; code < 256; ++code) {
    if (code == 127 || code == 255) continue;  // blank and unprintable codes of the page
    // Codes sharing one glyph read as the first of them. A cell of two colours whose glyph's
    // complement is a glyph too (the half blocks) may read as either.
    const auto first_with = [&](uint8_t flip) {
      // Searches upwards, so the lowest code with the glyph wins. With flip 0 the search ends at
      // code itself at the latest; with 0xFF it looks for the inverted glyph and gives -1 if the
      // font has none.
      for (int other = 1; other < 256; ++other) {
        int k = 0;
        while (k < 8 && font.Row(other, k) == (font.Row(code, k) ^ flip)) ++k;
        if (k == 8) return other;
      }
      return -1;
    };
    const int expect = first_with(0);
    const int complement = first_with(0xFF);
    int lit = 0;
    for (int k = 0; k < 8; ++k) lit += __builtin_popcount(font.Row(code, k));
    if (lit > 32) ++many_lit;
    // The remainders keep rows within 1 to 20 and columns within 1 to 60, inside both grids. Code
    // 65 lands on row 6, column 6, and so does 125, which is why the cell is repainted before each
    // drawing.
    const int row = 1 + code % 20;
    const int column = 1 + code % 60;
    const float x = 8.0f * static_cast<float>(column - 1);
    const float y = 8.0f * static_cast<float>(row - 1);
    const std::string text(1, static_cast<char>(code));
    Regs r;
    // On black.
    con.FillBox(x, y, x + 7, y + 7, 0);
    con.SetColors(14);
    con.LocateCursor(static_cast<int16_t>(row), static_cast<int16_t>(column));
    con.PutText(text);
    EXPECT_EQ(con.ScreenCharAt(static_cast<int16_t>(row), static_cast<int16_t>(column)), expect)
        << "on black: " << code;
    // Exclusive-or'd over a painted cell: the glyph in 3 ^ 12, the rest in 3.
    con.FillBox(x, y, x + 7, y + 7, 3);
    r.ax = 0x1300;
    r.bx = 12 + 128;
    r.cx = 1;
    r.dx = static_cast<uint16_t>((row - 1) * 256 + column - 1);
    r.es = con.StringSegment();
    r.bp = con.StringOffset(text);
    con.CallVideoBios(r);
    const int read = con.ScreenCharAt(static_cast<int16_t>(row), static_cast<int16_t>(column));
    // After the exclusive-or the cell holds 15 and 3, and neither colour is marked as the paper,
    // so the inverted reading is accepted too. On black it is not.
    EXPECT_TRUE(read == expect || read == complement)
        << "exclusive-or: " << code << " with " << lit << " pixels lit read as " << read;
  }
  // Guards the test's own reach: without such glyphs, a reader that takes the more frequent colour
  // for the paper would pass unnoticed.
  EXPECT_GT(many_lit, 3);  // the font has glyphs with more than half their pixels lit
}

INSTANTIATE_TEST_SUITE_P(Grids, ScreenCharAtIn8x8Cells,
                         ::testing::Values(ReadBackGrid{8, 25}, ReadBackGrid{9, 43}));

TEST_F(GraphicsText, WriteStringOfNoCharactersChangesNothing) {
  con.FillBox(0, 0, 639, 349, 2);
  const auto before = con.pixels();
  WriteString("", 1, 1, 15);
  EXPECT_EQ(con.pixels(), before);
}

// ---------------------------------------------------------------- scrolling

TEST_F(GraphicsText, ScrollUpMovesCharacterRowsAndBlanksWithTheAttribute) {
  // Marks rows 1 to 5 with their own digits, so the checks can tell where each row went.
  for (int row = 1; row <= 5; ++row) {
    WriteString(std::string(1, static_cast<char>('0' + row)), row, 2, 15);
  }
  // Moving up one line puts '3' on row 2 and '4' on row 3, loses '2', and leaves row 4 to be
  // blanked in colour 13. Rows 1 and 5 lie outside the window and must stay.
  Scroll(0x06, 1, 2, 1, 4, 10, 0x0D);  // rows 2 to 4, columns 1 to 10
  EXPECT_TRUE(CellShows(con, 1, 2, '1', 15, 0));
  EXPECT_TRUE(CellShows(con, 2, 2, '3', 15, 0));
  EXPECT_TRUE(CellShows(con, 3, 2, '4', 15, 0));
  EXPECT_TRUE(CellFilled(con, 4, 2, 0x0D));
  EXPECT_TRUE(CellFilled(con, 4, 10, 0x0D));
  EXPECT_TRUE(CellFilled(con, 4, 11, 0));  // outside the window
  EXPECT_TRUE(CellShows(con, 5, 2, '5', 15, 0));
}

TEST_F(GraphicsText, ScrollDownAndZeroLinesBlankTheirRows) {
  WriteString("top", 1, 1, 15);
  WriteString("mid", 2, 1, 15);
  Scroll(0x07, 1, 1, 1, 3, 80);
  EXPECT_TRUE(CellFilled(con, 1, 1, 0));
  EXPECT_TRUE(CellShows(con, 2, 1, 't', 15, 0));
  EXPECT_TRUE(CellShows(con, 3, 1, 'm', 15, 0));
  Scroll(0x06, 0, 1, 1, 25, 80, 0x01);
  EXPECT_EQ(con.pixels()[0], 1);
  // The last pixel, index 223999, is the bottom right corner; together with the first it shows
  // that the blanking reaches both ends of the screen.
  EXPECT_EQ(con.pixels()[640 * 350 - 1], 1);
}

TEST_F(GraphicsText, OneLineWindowScrollsToBlank) {
  WriteString("abc", 4, 1, 15);
  // The window is as high as the scroll distance, so there is no row to move and the one row must
  // still be blanked.
  Scroll(0x06, 1, 4, 1, 4, 80);
  for (int column = 1; column <= 3; ++column) EXPECT_TRUE(CellFilled(con, 4, column, 0));
}

TEST_F(GraphicsText, LineBreakOnTheLastScrollingRowScrollsPixelsAboveTheBottomRow) {
  con.LocateCursor(2, 1);
  con.PutText("second");
  con.LocateCursor(25, 1);
  con.PutText("bottom");
  con.LocateCursor(24, 1);
  // The line break on row 24 moves rows 1 to 24 up by one: "second" goes to row 1 and "last" to
  // row 23. Row 25 takes no part.
  con.PutLine("last");
  EXPECT_TRUE(CellShows(con, 1, 1, 's', 7, 0));
  EXPECT_TRUE(CellShows(con, 23, 1, 'l', 7, 0));
  EXPECT_TRUE(CellFilled(con, 24, 1, 0));
  EXPECT_TRUE(CellShows(con, 25, 1, 'b', 7, 0));
}

TEST_F(GraphicsText, ClearScreenBlanksPixelsAndKeepsThePalette) {
  con.FillBox(0, 0, 639, 349, 12);
  con.SetPaletteEntry(12, 4);
  con.LocateCursor(10, 10);
  con.ClearScreen();
  EXPECT_EQ(std::count(con.pixels().begin(), con.pixels().end(), 0), 640 * 350);
  EXPECT_EQ(con.palette()[12], 4);
  EXPECT_EQ(con.cursor_row(), 1);
  EXPECT_EQ(con.cursor_column(), 1);
}

// ---------------------------------------------------------------- damage and time

TEST_F(GraphicsText, OperationsMarkOnlyThePixelRowsTheyChange) {
  ChangeReader reader;
  // Takes away the changes left by the mode set, so that the next Take reports the box alone.
  reader.Take(con);
  con.FillBox(10, 30, 20, 40, 3);
  ScreenChangeSet d = reader.Take(con);
  EXPECT_FALSE(d.whole);
  EXPECT_EQ(d.rows, (std::vector<RowSpan>{{30, 40}}));
  WriteString("x", 3, 1, 15);
  d = reader.Take(con);
  // Damage is counted in whole cells for text: row 3 covers pixel rows 28 to 41, even where the
  // glyph has no lit pixels.
  EXPECT_EQ(d.rows, (std::vector<RowSpan>{{28, 41}}));
  con.FloodFill(100, 100, 9, 3);
  d = reader.Take(con);
  // The fill starts outside the box and flows around it, so it touches all 350 pixel rows.
  EXPECT_EQ(d.rows, (std::vector<RowSpan>{{0, 349}}));
  con.FloodFill(15, 35, 9, 3);  // a border pixel: nothing changes
  EXPECT_TRUE(reader.Take(con).Empty());
}

TEST(GraphicsTime, DrawingChargesByTheSizeOfTheWorkExceptAtFullSpeed) {
  Console at;
  Console max(ConsoleOptions{.start_clock = 0, .speed = {1.0, true}});
  for (Console* con : {&at, &max}) con->SetScreenMode(9);
  // Measures a drawing by the emulated time that passes on the console's own clock, so the result
  // does not depend on the machine running the test.
  auto cost = [](Console& con, auto draw) {
    const int64_t start = con.now();
    draw(con);
    return con.now() - start;
  };
  auto small = [](Console& con) { con.FillBox(0, 0, 9, 9, 1); };
  auto large = [](Console& con) { con.FillBox(0, 0, 639, 349, 1); };
  // Nothing on the screen has the border colour 15, so the fill covers the whole screen.
  auto fill = [](Console& con) { con.FloodFill(0, 0, 2, 15); };
  EXPECT_LT(cost(at, small), cost(at, large));
  EXPECT_GT(cost(at, fill), 0);
  EXPECT_EQ(cost(max, large), 0);
  EXPECT_EQ(cost(max, fill), 0);
}

}  // namespace
}  // namespace kx
