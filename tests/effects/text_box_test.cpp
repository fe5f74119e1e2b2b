/*
 * Draws text boxes on a Console painted with known cells and checks the characters, attributes,
 * cursor and arguments left behind. Each test fills a BoxArgs, whose defaults describe one valid
 * box, changes what it is about and passes it through Draw to TextBox. Table-driven tests take a
 * new BoxArgs for each case, because TextBox clears some arguments in place, and repaint the
 * console where they compare cells. The last test records console operations instead, which fixes
 * their order as well.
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
using boxes_test::Text;
using test::AttrAt;
using test::CharAt;

// The default interior is rows 6 to 8 and columns 11 to 19. A colour packs as foreground * 16 +
// background, the reverse of an attribute byte: Clr 14 * 16 + 1 = 225 shows on the screen as 1 *
// 16 + 14 = 30.
struct BoxArgs {
  int16_t TRow = 5, LClm = 10, BRow = 9, RClm = 20;
  std::string Border = "D";
  int16_t Clr = 14 * 16 + 1, PanelBack = 4, ShadowNo = 0;
  std::string ShadowPos = "SE", Title, TitlePos = "T";
  int16_t TitleClr = 0;
};

// The arguments come by non-const reference because TextBox writes to some of them, and tests read
// the results back from the same BoxArgs.
void Draw(Console& con, BoxArgs& a) {
  TextBox(con, a.TRow, a.LClm, a.BRow, a.RClm, a.Border, a.Clr, a.PanelBack, a.ShadowNo,
          a.ShadowPos, a.Title, a.TitlePos, a.TitleClr);
}

class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { boxes_test::PaintCells(con, 0x07); }
  Console con;
};

constexpr uint8_t kFrameAttr = 1 * 16 + 14;  // Clr 14 * 16 + 1
constexpr uint8_t kPanelAttr = 4 * 16 + 14;  // foreground of the frame on PanelBack 4

struct BorderCase {
  std::string border;
  int top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

TEST_F(TextBoxTest, EachBorderStyleFramesTheBoxAndClearsTheInterior) {
  // A style has to match exactly: "n" and "SS" are not taken as N and S. They put character 0 in
  // the frame's cells, while the attributes and the cleared interior stay those of a known style.
  const BorderCase cases[] = {
      {"A", 42, 42, 42, 42, 42, 42},
      {"B", 219, 219, 219, 219, 219, 219},
      {"D", 201, 187, 200, 188, 205, 186},
      {"N", 32, 32, 32, 32, 32, 32},
      {"M", 36, 36, 36, 36, 36, 36},
      {"S", 218, 191, 192, 217, 196, 179},
      {"n", 0, 0, 0, 0, 0, 0},
      {"SS", 0, 0, 0, 0, 0, 0},
      {"", 0, 0, 0, 0, 0, 0},
  };
  for (const BorderCase& c : cases) {
    SCOPED_TRACE("border \"" + c.border + "\"");
    boxes_test::PaintCells(con, 0x07);
    BoxArgs a;
    a.Border = c.border;
    Draw(con, a);
    EXPECT_EQ(CharAt(con, 5, 10), c.top_left);
    EXPECT_EQ(CharAt(con, 5, 20), c.top_right);
    EXPECT_EQ(CharAt(con, 9, 10), c.bottom_left);
    EXPECT_EQ(CharAt(con, 9, 20), c.bottom_right);
    for (int column = 11; column <= 19; ++column) {
      EXPECT_EQ(CharAt(con, 5, column), c.horizontal);
      EXPECT_EQ(CharAt(con, 9, column), c.horizontal);
    }
    for (int row = 6; row <= 8; ++row) {
      EXPECT_EQ(CharAt(con, row, 10), c.vertical);
      EXPECT_EQ(CharAt(con, row, 20), c.vertical);
      EXPECT_EQ(AttrAt(con, row, 10), kFrameAttr);
      EXPECT_EQ(AttrAt(con, row, 20), kFrameAttr);
      for (int column = 11; column <= 19; ++column) {
        EXPECT_EQ(CharAt(con, row, column), ' ');
        EXPECT_EQ(AttrAt(con, row, column), kPanelAttr);
      }
    }
    for (int column = 10; column <= 20; ++column) {
      EXPECT_EQ(AttrAt(con, 5, column), kFrameAttr);
      EXPECT_EQ(AttrAt(con, 9, column), kFrameAttr);
    }
    // Nothing outside the box changes.
    EXPECT_EQ(AttrAt(con, 5, 9), 0x07);
    EXPECT_EQ(AttrAt(con, 5, 21), 0x07);
    EXPECT_EQ(AttrAt(con, 4, 10), 0x07);
    EXPECT_EQ(AttrAt(con, 10, 10), 0x07);
  }
}

TEST_F(TextBoxTest, FrameForegroundAboveFifteenBlinks) {
  BoxArgs a;
  // Foreground 20 is 16 + 4: the 16 becomes the blink bit, 128, and 4 is red. Background 9 keeps
  // only its low three bits, 1, so the frame is 128 + 16 + 4 = 148. The panel takes the same
  // foreground on background 2, which gives 164.
  a.Clr = 20 * 16 + 9;  // blinking red on blue
  a.PanelBack = 2;
  Draw(con, a);
  EXPECT_EQ(AttrAt(con, 5, 10), 128 + 1 * 16 + 4);
  EXPECT_EQ(AttrAt(con, 7, 15), 128 + 2 * 16 + 4);
}

struct ShapeCase {
  const char* name;
  int16_t TRow, LClm, BRow, RClm;
  std::vector<std::pair<int, std::string>> rows;  // row, cells from LClm on
  int untouched_row;
};

TEST_F(TextBoxTest, DegenerateShapesDrawOnlyWhatTheirSizesAllow) {
  // An interior may have no rows (BRow = TRow + 1) or no columns (RClm = LClm + 1). When TRow
  // equals BRow both edges fall on one row and the bottom edge is what remains: corners 200 and
  // 188, not 201 and 187.
  const ShapeCase cases[] = {
      {"no interior rows",
       5,
       10,
       6,
       14,
       {{5, Text({201, 205, 205, 205, 187})}, {6, Text({200, 205, 205, 205, 188})}},
       7},
      {"no interior columns",
       5,
       10,
       8,
       11,
       {{5, Text({201, 187})}, {6, Text({186, 186})}, {7, Text({186, 186})}, {8, Text({200, 188})}},
       9},
      {"one row", 5, 10, 5, 13, {{5, Text({200, 205, 205, 188})}}, 6},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_test::PaintCells(con, 0x07);
    const std::string below = test::RowText(con, c.untouched_row);
    BoxArgs a;
    a.TRow = c.TRow, a.LClm = c.LClm, a.BRow = c.BRow, a.RClm = c.RClm;
    Draw(con, a);
    for (const auto& [row, cells] : c.rows) {
      EXPECT_EQ(Cells(con, row, c.LClm, static_cast<int>(cells.size())), cells) << "row " << row;
    }
    EXPECT_EQ(test::RowText(con, c.untouched_row), below);
  }
}

TEST_F(TextBoxTest, AnInteriorOfNegativeWidthIsRefused) {
  BoxArgs a;
  a.RClm = a.LClm;
  try {
    Draw(con, a);
    FAIL() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind(), FatalKind::kIllegalFunctionCall);
  }
}

TEST_F(TextBoxTest, ABoxOnTheLastColumnEndsEveryRowThereWithoutALineBreak) {
  BoxArgs a;
  a.LClm = 70, a.RClm = 80;
  const std::string below = test::RowText(con, 10);
  Draw(con, a);
  for (int row = 5; row <= 9; ++row) {
    EXPECT_EQ(AttrAt(con, row, 70), kFrameAttr) << "row " << row;
    EXPECT_EQ(AttrAt(con, row, 80), kFrameAttr) << "row " << row;
  }
  EXPECT_EQ(CharAt(con, 5, 80), 187);
  EXPECT_EQ(CharAt(con, 9, 80), 188);
  EXPECT_EQ(test::RowText(con, 10), below);
  EXPECT_EQ(CharAt(con, 11, 1), 'a' + (11 * 3 + 1) % 26);  // nothing scrolled
  // Without shadow or title the bottom-right corner is the last cell written. The cursor then
  // rests one past the edge, at column 81 of row 9, rather than wrapping to row 10.
  EXPECT_EQ(con.cursor_row(), 9);
  EXPECT_EQ(con.cursor_column(), 81);
}

struct TitleCase {
  const char* name;
  int16_t LClm, RClm;
  std::string title, pos;
  int row, first_column;
};

TEST_F(TextBoxTest, TitleSitsOnTheChosenEdgeHalfACellRightOfCentre) {
  // The expected columns follow LClm + (spare + 1) / 2, where spare is the box width less the
  // title length. Twelve letters in 25 columns leave 13: 1 + 14 / 2 = 8. Nine letters in 5 columns
  // leave -4: 10 + (-3 / 2) = 9, where rounding down would give 8.
  const TitleCase cases[] = {
      {"odd spare width, top", 1, 25, "ABCDEFGHIJKL", "T", 5, 8},
      {"odd spare width, bottom", 1, 25, "ABCDEFGHIJKL", "B", 9, 8},
      {"even spare width", 10, 20, "ABC", "T", 5, 14},
      {"longer than the box: left of the box", 10, 14, "ABCDEFGHIJ", "T", 5, 8},
      {"offset truncates toward zero", 10, 14, "ABCDEFGHI", "B", 9, 9},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_test::PaintCells(con, 0x07);
    BoxArgs a;
    a.LClm = c.LClm, a.RClm = c.RClm, a.Title = c.title, a.TitlePos = c.pos;
    a.TitleClr = 483;  // blinking yellow on cyan
    Draw(con, a);
    EXPECT_EQ(Cells(con, c.row, c.first_column, Len(c.title)), c.title);
    for (int i = 0; i < Len(c.title); ++i) {
      EXPECT_EQ(AttrAt(con, c.row, c.first_column + i), 128 + 3 * 16 + 14);
    }
    const int after = c.first_column + Len(c.title);
    // The neighbouring cells are checked only while they lie on the box's own edge; the two longer
    // titles run past both of its sides.
    if (after < c.RClm) {
      EXPECT_EQ(AttrAt(con, c.row, after), kFrameAttr);
    }
    if (c.first_column > c.LClm) {
      EXPECT_EQ(AttrAt(con, c.row, c.first_column - 1), kFrameAttr);
    }
  }
}

// Position "t" matches neither "T" nor "B", so the title starts at the cursor. The corner in
// column 20 leaves it at 21; shadow 1 ends with two more cells on row 9, columns 21 and 22, and
// leaves it at 23.
TEST_F(TextBoxTest, TitleWithAnUnknownPositionGoesWhereTheCursorStands) {
  struct Case {
    const char* name;
    int16_t shadow;
    int column;  // on the bottom row, 9
  } cases[] = {
      {"after the bottom-right corner", 0, 21},
      {"after the shadow's last cell", 1, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_test::PaintCells(con, 0x07);
    BoxArgs a;
    a.ShadowNo = c.shadow, a.Title = "XY", a.TitlePos = "t";
    Draw(con, a);
    EXPECT_EQ(Cells(con, 9, c.column, 2), "XY");
    EXPECT_EQ(Cells(con, 5, 14, 2), Text({205, 205}));
  }
}

TEST_F(TextBoxTest, CallerKeepsAllButBorderTitleAndTitleColour) {
  // ShadowNo 0 draws no shadow, so nothing clears the position; a style that draws
  // nothing still goes through BoxShadow.
  struct Case {
    int16_t shadow;
    std::string pos_after;
  } cases[] = {{0, "SE"}, {1, ""}, {4, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE("shadow " + std::to_string(c.shadow));
    BoxArgs a;
    a.ShadowNo = c.shadow, a.Title = "Hi", a.TitleClr = 31;
    // Starting from other colours makes the checks for 7 and 0 below prove that TextBox sets them
    // itself before it returns.
    con.SetColors(3, 5);
    Draw(con, a);
    EXPECT_EQ(a.Border, "");
    EXPECT_EQ(a.Title, "");
    EXPECT_EQ(a.TitleClr, 0);
    EXPECT_EQ(a.ShadowNo, 0);
    EXPECT_EQ(a.ShadowPos, c.pos_after);
    EXPECT_EQ(a.TRow, 5);
    EXPECT_EQ(a.LClm, 10);
    EXPECT_EQ(a.BRow, 9);
    EXPECT_EQ(a.RClm, 20);
    EXPECT_EQ(a.Clr, 14 * 16 + 1);
    EXPECT_EQ(a.PanelBack, 4);
    EXPECT_EQ(a.TitlePos, "T");
    EXPECT_EQ(con.fore(), 7);
    EXPECT_EQ(con.back(), 0);
  }
}

TEST_F(TextBoxTest, DrawsFrameThenShadowThenTitleCellByCell) {
  test::OpRecorder recorder(con);
  BoxArgs a;
  a.TRow = 2, a.LClm = 2, a.BRow = 4, a.RClm = 5, a.Border = "S", a.Clr = 30, a.PanelBack = 7;
  a.ShadowNo = 1, a.Title = "T", a.TitleClr = 0x4F;
  Draw(con, a);
  const auto put = [](const std::string& text) { return "PutText(\"" + text + "\")"; };
  // The box covers rows 2 to 4 and columns 2 to 5. Its shadow lies one row down and two columns
  // right: first row 5, columns 4 to 7, then columns 6 and 7 of rows 3 and 4. The title has spare
  // 3, so it starts at 2 + 4 / 2 = 4. Merging or reordering writes fails here even if the final
  // screen is the same.
  const std::vector<std::string> expected = {
      "SetColors(1,14)",
      "LocateCursor(2,2)",
      put(Text({218, 196, 196, 191})),
      "LocateCursor(3,2)",
      put(Text({179})),
      "SetColors(-,7)",
      put("  "),
      "SetColors(-,14)",
      put(Text({179})),
      "LocateCursor(4,2)",
      put(Text({192, 196, 196, 217})),
      "LocateCursor(5,4)",
      "SetColors(0,0)",
      put(" "),
      "LocateCursor(5,5)",
      "SetColors(0,0)",
      put(" "),
      "LocateCursor(5,6)",
      "SetColors(0,0)",
      put(" "),
      "LocateCursor(5,7)",
      "SetColors(0,0)",
      put(" "),
      "LocateCursor(3,6)",
      "SetColors(0,0)",
      put(" "),
      put(" "),
      "LocateCursor(4,6)",
      "SetColors(0,0)",
      put(" "),
      put(" "),
      "SetColors(7,0)",
      "SetColors(4,15)",
      "LocateCursor(2,4)",
      put("T"),
      "SetColors(7,0)",
  };
  EXPECT_EQ(recorder.Lines(), expected);
}

}  // namespace
}  // namespace kx
