/*
 * Checks text output on the console's character grid: where text lands, when it wraps or scrolls,
 * which attribute it takes and how the cursor moves. Most tests share a fixture that sets a blank
 * grid, writes through the console and reads cells back by row and column, both counted from 1.
 * Scrolling moves the rows above the bottom one, which stays in place. A full row leaves its line
 * break pending until the next character, and many expectations rest on that.
 */
#include <gtest/gtest.h>

#include "support/machine.h"

namespace kx {
namespace {

using test::AttrAt;
using test::CharAt;
using test::RowText;

class TextScreen : public ::testing::Test {
 protected:
  // The mode comes first because the sizes allowed depend on it. Setting a size already in force
  // changes nothing, so the explicit clear is what blanks the grid in that case.
  void SetGrid(int columns, int rows) {
    con.SetScreenMode(0);
    con.SetTextSize(static_cast<int16_t>(columns), static_cast<int16_t>(rows));
    con.ClearScreen();
  }
  Console con;
};

TEST_F(TextScreen, TextEndingInBottomRightCellScrollsNothing) {
  SetGrid(80, 25);
  con.LocateCursor(1, 1);
  con.PutText("top");
  con.LocateCursor(25, 71);
  con.PutText("0123456789");
  EXPECT_EQ(RowText(con, 1).substr(0, 3), "top");
  EXPECT_EQ(RowText(con, 25).substr(70), "0123456789");
  // Column 81 lies one past the edge and marks the pending break; the text ended in the last cell
  // without scrolling.
  EXPECT_EQ(con.cursor_column(), 81);
  // The pending line break happens with the next character: the scrolling area moves up and
  // writing goes on at row 24, column 1.
  con.PutText("X");
  EXPECT_EQ(CharAt(con, 24, 1), 'X');
  EXPECT_EQ(RowText(con, 25).substr(70), "0123456789");
  EXPECT_NE(RowText(con, 1).substr(0, 3), "top");
}

TEST_F(TextScreen, LocateCursorCancelsThePendingLineBreak) {
  SetGrid(80, 25);
  con.LocateCursor(24, 1);
  con.PutText(std::string(80, 'a'));
  con.LocateCursor(3, 5);
  con.PutText("b");
  EXPECT_EQ(CharAt(con, 3, 5), 'b');
  EXPECT_EQ(CharAt(con, 24, 1), 'a');  // nothing scrolled
}

TEST_F(TextScreen, TextTooLongForTheRestOfTheRowStartsOnTheNextRow) {
  SetGrid(80, 25);
  // Columns 75 to 80 leave six cells for ten characters, so the whole text moves to row 5 and
  // nothing is split.
  con.LocateCursor(4, 75);
  con.PutText("0123456789");
  EXPECT_EQ(RowText(con, 5).substr(0, 10), "0123456789");
  EXPECT_EQ(CharAt(con, 4, 75), ' ');
  // In column 1 a long text just wraps.
  con.LocateCursor(8, 1);
  // 85 characters fill row 8 and leave five for row 9; the sixth cell there is still blank.
  con.PutText(std::string(85, 'w'));
  EXPECT_EQ(RowText(con, 9).substr(0, 6), "wwwww ");
}

// A row filled to its last cell, and the row where the next character would go. From row 24 the
// answer is 24 again, because the break scrolls instead of moving down, and from row 25 it is 24
// as well.
struct FullRowCase {
  int row;
  int expected_row;
};

void PrintTo(const FullRowCase& c, std::ostream* out) {
  *out << "row " << c.row;
}

class CursorAfterFullRow : public TextScreen, public ::testing::WithParamInterface<FullRowCase> {};

TEST_P(CursorAfterFullRow, ReportsWhereTheNextCharacterGoes) {
  SetGrid(80, 25);
  con.LocateCursor(static_cast<int16_t>(GetParam().row), 1);
  con.PutText(std::string(80, '#'));
  // CursorColumn() answers as if the pending break had happened, unlike cursor_column(), which
  // shows 81 after such a row.
  EXPECT_EQ(con.CursorColumn(), 1);
  EXPECT_EQ(con.CursorRow(), GetParam().expected_row);
}

INSTANTIATE_TEST_SUITE_P(Rows, CursorAfterFullRow,
                         ::testing::Values(FullRowCase{10, 11}, FullRowCase{24, 24},
                                           FullRowCase{25, 24}));

TEST_F(TextScreen, LineBreakFromTheBottomRowScrollsTheAreaAboveIt) {
  SetGrid(80, 25);
  con.LocateCursor(2, 1);
  con.PutText("second");
  con.LocateCursor(25, 1);
  con.PutText("bottom");
  con.LocateCursor(25, 10);
  con.PutLine("");
  EXPECT_EQ(con.cursor_row(), 24);
  // Row 2 has moved up to row 1, while the bottom row kept its text.
  EXPECT_EQ(RowText(con, 1).substr(0, 6), "second");
  EXPECT_EQ(RowText(con, 25).substr(0, 6), "bottom");
  EXPECT_EQ(RowText(con, 24), std::string(80, ' '));
}

TEST_F(TextScreen, PutLineOnTheLastScrollingRowScrollsOnce) {
  SetGrid(80, 25);
  con.SetColors(20, 1);
  con.LocateCursor(24, 37);
  con.PutLine("WORKING!");
  EXPECT_EQ(RowText(con, 23).substr(36, 8), "WORKING!");
  // Foreground 20 is 16 + 4: the 16 sets bit 7 and the 4 goes in the low bits. Background 1 goes
  // in bits 4 to 6, giving 0x80 + 0x10 + 0x04 = 0x94.
  EXPECT_EQ(AttrAt(con, 23, 37), 0x94);
  EXPECT_EQ(AttrAt(con, 24, 1), 0x94);  // the new row takes the current attribute
  EXPECT_EQ(con.cursor_row(), 24);
  EXPECT_EQ(con.cursor_column(), 1);
}

// Colours and the attribute byte they make: the low four bits of the foreground, the low three
// bits of the background shifted up by four, and bit 7 for foregrounds from 16 up. Background 9
// therefore loses its 8, and 15 on 9 gives 0x1F, the same as 15 on 1.
struct ColourCase {
  int fore;
  int back;
  uint8_t attribute;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
  *out << "colours " << c.fore << " on " << c.back;
}

class Attributes : public TextScreen, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(Attributes, FollowTheCurrentColours) {
  SetGrid(80, 25);
  con.SetColors(static_cast<int16_t>(GetParam().fore), static_cast<int16_t>(GetParam().back));
  con.LocateCursor(1, 1);
  con.PutText("a");
  EXPECT_EQ(AttrAt(con, 1, 1), GetParam().attribute);
}

INSTANTIATE_TEST_SUITE_P(Colours, Attributes,
                         ::testing::Values(ColourCase{7, 0, 0x07}, ColourCase{20, 0, 132},
                                           ColourCase{15, 9, 0x1F}, ColourCase{31, 15, 0xFF},
                                           ColourCase{0, 7, 0x70}));

TEST_F(TextScreen, SetColorsKeepsWhatIsLeftOut) {
  SetGrid(80, 25);
  con.SetColors(14, 3);
  // An empty foreground keeps 14, and the call with one argument further down keeps the background
  // at 5.
  con.SetColors(std::nullopt, 5);
  EXPECT_EQ(con.fore(), 14);
  con.SetColors(9);
  EXPECT_EQ(con.back(), 5);
}

TEST_F(TextScreen, ControlCodes) {
  SetGrid(80, 25);
  con.LocateCursor(3, 3);
  con.PutText(std::string("a\tb"));
  // The tab takes the cursor from column 4 to the next stop, column 9.
  EXPECT_EQ(CharAt(con, 3, 9), 'b');
  con.LocateCursor(5, 5);
  con.PutText(std::string("x\x08y"));  // 8 is drawn as its glyph
  EXPECT_EQ(CharAt(con, 5, 6), 8);
  con.LocateCursor(5, 5);
  // The four moves cancel out, so the z lands where the cursor started.
  con.PutText(std::string("\x1f\x1c\x1e\x1d") + "z");  // down, right, up, left
  EXPECT_EQ(CharAt(con, 5, 5), 'z');
  con.PutText(std::string("\x0b") + "h");  // home
  EXPECT_EQ(CharAt(con, 1, 1), 'h');
  con.LocateCursor(7, 7);
  // A carriage return also goes down a row, so the r begins row 8.
  con.PutText(std::string("q\rr"));
  EXPECT_EQ(CharAt(con, 8, 1), 'r');
  const std::size_t tones = con.tones().size();
  con.PutText(std::string("\x07"));
  EXPECT_EQ(con.tones().size(), tones + 1);
  con.PutText(std::string("\x0c"));
  EXPECT_EQ(RowText(con, 1), std::string(80, ' '));
  EXPECT_EQ(con.cursor_row(), 1);
}

// With control codes off every code is a glyph: nothing moves, clears or sounds, in the text
// mode and in graphics, through PutText and PutLine alike.
TEST(ControlCodesOff, EveryCodeIsDrawnAsItsGlyph) {
  // Codes that would otherwise sound, move the cursor or clear the screen; none is zero, which
  // would cut the literal short.
  const std::string codes = "\x07\x09\x0a\x0b\x0c\x0d\x1c\x1d\x1e\x1f";
  for (const int mode : {0, 9}) {
    ConsoleOptions options;
    options.control_codes = false;
    Console con(options);
    con.SetScreenMode(static_cast<int16_t>(mode));
    con.LocateCursor(4, 6);
    con.PutText("a");
    con.PutText(codes);
    con.PutLine(codes);
    // The a takes column 6, so the codes from PutText fill columns 7 to 16 and those from PutLine
    // 17 to 26.
    for (std::size_t i = 0; i < 2 * codes.size(); ++i) {
      EXPECT_EQ(con.ScreenCharAt(4, static_cast<int16_t>(7 + i)),
                static_cast<uint8_t>(codes[i % codes.size()]))
          << "mode " << mode << ", code " << i;
    }
    EXPECT_EQ(con.ScreenCharAt(4, 6), 'a') << "mode " << mode;
    EXPECT_TRUE(con.tones().empty()) << "mode " << mode;
    EXPECT_EQ(con.cursor_row(), 5) << "only PutLine's own break";
    EXPECT_EQ(con.cursor_column(), 1);
  }
}

TEST_F(TextScreen, ClearScreenUsesTheCurrentAttributeEverywhere) {
  SetGrid(40, 25);
  con.SetColors(2, 4);
  con.ClearScreen();
  for (int row : {1, 12, 25}) {
    for (int column : {1, 40}) EXPECT_EQ(AttrAt(con, row, column), 0x42);
  }
  EXPECT_EQ(con.PeekVideo(80), ' ');  // row 2 starts 80 bytes in
}

TEST_F(TextScreen, GridSizesAndBiosBytes) {
  struct Case {
    int mode, columns, rows;
  };
  for (const Case c : {Case{0, 80, 43}, Case{0, 40, 25}, Case{9, 80, 43}, Case{8, 80, 25}}) {
    con.SetScreenMode(static_cast<int16_t>(c.mode));
    con.SetTextSize(static_cast<int16_t>(c.columns), static_cast<int16_t>(c.rows));
    EXPECT_EQ(con.ScreenColumns(), c.columns);
    EXPECT_EQ(con.ScreenRows(), c.rows);
    // The byte at 0x44A holds the column count and the one at 0x484 the row count less one, in
    // text and graphics modes alike.
    EXPECT_EQ(con.bios_byte(0x44A), c.columns);
    EXPECT_EQ(con.bios_byte(0x484), c.rows - 1);
  }
}

TEST_F(TextScreen, SettingTheSameSizeChangesNothing) {
  SetGrid(80, 25);
  con.LocateCursor(5, 5);
  con.PutText("keep");
  con.SetTextSize(80, 25);
  con.SetScreenMode(0);
  EXPECT_EQ(RowText(con, 5).substr(4, 4), "keep");
  // A size that does differ blanks the screen and sends the cursor home.
  con.SetTextSize(80, 43);
  EXPECT_EQ(RowText(con, 5), std::string(80, ' '));
  EXPECT_EQ(con.cursor_row(), 1);
}

TEST_F(TextScreen, PokeChangesTheGlyphButNotTheAttribute) {
  SetGrid(80, 25);
  con.SetColors(1, 2);
  con.LocateCursor(2, 2);
  con.PutText("a");
  // Row 2 starts at byte 160 and column 2 is two bytes further, so 162 is that cell's character.
  // 0x141 keeps its low byte, 0x41.
  con.PokeVideo(162, 0x141);  // only the low eight bits count
  EXPECT_EQ(CharAt(con, 2, 2), 0x41);
  EXPECT_EQ(AttrAt(con, 2, 2), 0x21);
  EXPECT_EQ(con.PeekVideo(162), 0x41);
  EXPECT_EQ(con.cursor_column(), 3);
  EXPECT_EQ(con.ScreenCharAt(2, 2), 0x41);
}

TEST_F(TextScreen, RefusedValuesAreIllegalFunctionCalls) {
  SetGrid(80, 25);
  const std::vector<std::function<void()>> refused = {
      [&] { con.LocateCursor(0, 1); },  [&] { con.LocateCursor(26, 1); },
      [&] { con.LocateCursor(1, 81); }, [&] { con.LocateCursor(1, 0); },
      [&] { con.SetColors(32, 0); },    [&] { con.SetColors(-1); },
      [&] { con.SetColors(7, 16); },    [&] { con.ScreenCharAt(26, 1); },
      [&] { con.PlayTone(36, 1); },     [&] { con.PlayTone(32768, 1); },
      [&] { con.PlayTone(440, -1); },   [&] { con.PlayTone(440, 65536); },
      [&] { con.SetScreenMode(1); },    [&] { con.SetTextSize(40, 43); },
      [&] { con.PeekVideo(65536); },    [&] { con.PokeVideo(-1, 0); },
  };
  for (std::size_t i = 0; i < refused.size(); ++i) {
    try {
      refused[i]();
      // Notes the failure and goes on, so one accepted value does not hide the cases after it.
      ADD_FAILURE() << "case " << i << " was accepted";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.kind(), FatalKind::kIllegalFunctionCall) << "case " << i;
      EXPECT_STREQ(error.name(), "Illegal function call");
    }
  }
}

TEST_F(TextScreen, EveryOperationTakesEmulatedTime) {
  SetGrid(80, 25);
  int64_t before = con.now();
  con.LocateCursor(1, 1);
  EXPECT_GT(con.now(), before);
  before = con.now();
  con.PutText(std::string(80, 'x'));
  // Kept so that 80 characters can be compared with one: the time charged grows with the length of
  // the text.
  const int64_t long_text = con.now() - before;
  before = con.now();
  con.PutText("x");
  EXPECT_GT(long_text, con.now() - before);
}

}  // namespace
}  // namespace kx
