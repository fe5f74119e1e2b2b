/*
 * Casts shadows from boxes on a painted screen and compares the result cell by cell, or the
 * console operations one by one. ShadowArgs holds the variables that Cast hands to BoxShadow,
 * Strips says which cells the shadow should cover, and Snapshot keeps the screen as it was before.
 * The fixture paints the screen before each test, so both shaded and untouched cells can be
 * recognised.
 */
#include <gtest/gtest.h>

#include <array>

#include "effects/boxes_support.h"
#include "effects/conventions.h"
#include "effects/effects.h"
#include "support/machine.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using boxes_test::FatalKindOf;
using test::AttrAt;
using test::CharAt;

constexpr uint8_t kScreenAttr = 0x1F;

// The defaults describe one consistent box: InRows is 14 - 10 - 1 = 3 and InClms is 30 - 20 - 1 =
// 9. BoxShadow takes these counts separately from the corners, so a test that changes the box's
// size must set them too.
struct ShadowArgs {
  int16_t TRow = 10, LClm = 20, BRow = 14, RClm = 30;
  int16_t ShadowNo = 1;
  std::string ShadowPos = "SE";
  int16_t InRows = 3, InClms = 9;
};

void Cast(Console& con, ShadowArgs& a) {
  BoxShadow(con, a.TRow, a.LClm, a.BRow, a.RClm, a.ShadowNo, a.ShadowPos, a.InRows, a.InClms);
}

// The shadow as two strips: one row, and two columns over a range of rows.
struct Strips {
  int row, first_column, last_column;
  int first_row, last_row, column;
  // The vertical strip is two cells wide, at column and column + 1; the horizontal strip is a
  // single row.
  bool Covers(int r, int c) const {
    if (r == row && c >= first_column && c <= last_column) return true;
    return r >= first_row && r <= last_row && (c == column || c == column + 1);
  }
};

// Holds its own copy of video memory, so later drawing does not alter it. The console passed to
// Char and Attr serves only to find a cell's offset; the attribute is the byte after the
// character.
struct Snapshot {
  explicit Snapshot(const Console& con) : video(con.video_memory()) {}
  uint8_t Char(const Console& con, int r, int c) const {
    return video[static_cast<std::size_t>(test::CellOffset(con, r, c))];
  }
  uint8_t Attr(const Console& con, int r, int c) const {
    return video[static_cast<std::size_t>(test::CellOffset(con, r, c) + 1)];
  }
  std::array<uint8_t, Console::kVideoBytes> video;
};

class BoxShadowTest : public ::testing::Test {
 protected:
  void SetUp() override { boxes_test::PaintCells(con, kScreenAttr); }
  Console con;
};

struct PositionCase {
  std::string pos;
  Strips strips;
};

// The box is rows 10 to 14, columns 20 to 30.
const PositionCase kPositions[] = {
    {"SE", {15, 22, 32, 11, 14, 31}},
    {"NW", {9, 18, 28, 10, 13, 18}},
    {"SW", {15, 18, 28, 11, 14, 18}},
    {"NE", {9, 22, 32, 10, 13, 31}},
};

struct StyleCase {
  int16_t style;
  int shadow_char;  // -1: the character the cell showed
  int shadow_attr;  // -1: the attribute the cell had
};

TEST_F(BoxShadowTest, EveryStyleShadesExactlyTheStripsOfItsCorner) {
  // Style 1 blanks the cell to black on black, 2 keeps the character in dark grey, 3 writes
  // character 177 in dark grey, and 4 changes nothing.
  const StyleCase styles[] = {{1, ' ', 0x00}, {2, -1, 0x08}, {3, 177, 0x08}, {4, -1, -1}};
  for (const PositionCase& p : kPositions) {
    for (const StyleCase& s : styles) {
      SCOPED_TRACE(p.pos + " style " + std::to_string(s.style));
      // Repainting removes the shadow left by the previous combination, which would otherwise
      // enter the snapshot.
      boxes_test::PaintCells(con, kScreenAttr);
      const Snapshot before(con);
      ShadowArgs a;
      a.ShadowPos = p.pos, a.ShadowNo = s.style;
      Cast(con, a);
      // All 2000 cells are compared, so a write outside the strips fails as surely as a missing
      // one inside them.
      for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
          const bool shaded = p.strips.Covers(r, c);
          const int want_char =
              shaded && s.shadow_char >= 0 ? s.shadow_char : before.Char(con, r, c);
          const int want_attr =
              shaded && s.shadow_attr >= 0 ? s.shadow_attr : before.Attr(con, r, c);
          ASSERT_EQ(CharAt(con, r, c), want_char) << "row " << r << " column " << c;
          ASSERT_EQ(AttrAt(con, r, c), want_attr) << "row " << r << " column " << c;
        }
      }
    }
  }
}

TEST_F(BoxShadowTest, PlacesAndColoursEachCellEvenWhenTheStyleWritesNothing) {
  test::OpRecorder recorder(con);
  ShadowArgs a;
  a.ShadowNo = 4;
  Cast(con, a);
  // 11 cells of the horizontal strip, 4 rows of the vertical one.
  EXPECT_EQ(recorder.Count("LocateCursor"), 11 + 4);
  // The extra call is the final return to colours 7 on 0.
  EXPECT_EQ(recorder.Count("SetColors"), 11 + 4 + 1);
  // A row of the vertical strip takes one LocateCursor but two PutText calls, one per column: 11 +
  // 2 x 4 = 19.
  EXPECT_EQ(recorder.Lines({"PutText"}).size(), 11u + 2 * 4u);
  for (const std::string& op : recorder.Lines({"PutText"})) EXPECT_EQ(op, "PutText(\"\")");
}

TEST_F(BoxShadowTest, SeeThroughReadsEachCellAtTheCursorAsItAdvances) {
  ShadowArgs a;
  // The horizontal strip has InClms + 2 cells and the vertical one InRows + 1 rows, so -1 and 0
  // give one of each and keep the expected list short.
  a.ShadowNo = 2, a.InRows = 0, a.InClms = -1;  // one horizontal cell, one vertical row
  const int corner = CharAt(con, 15, 22);
  const int left = CharAt(con, 11, 31), right = CharAt(con, 11, 32);
  test::OpRecorder recorder(con);
  Cast(con, a);
  // The right-hand cell of the vertical strip gets no LocateCursor of its own: its position is
  // read back from the cursor, which writing the left-hand cell has moved from column 31 to 32.
  const std::vector<std::string> expected = {
      "LocateCursor(15,22)", "SetColors(8,0)",
      "CursorRow()",         "CursorColumn()",
      "ScreenCharAt(15,22)", "PutText(\"" + Chr(corner) + "\")",
      "LocateCursor(11,31)", "SetColors(8,0)",
      "CursorRow()",         "CursorColumn()",
      "ScreenCharAt(11,31)", "PutText(\"" + Chr(left) + "\")",
      "CursorRow()",         "CursorColumn()",
      "ScreenCharAt(11,32)", "PutText(\"" + Chr(right) + "\")",
      "SetColors(7,0)",
  };
  EXPECT_EQ(recorder.Lines(), expected);
}

TEST_F(BoxShadowTest, SeeThroughOverAControlCodePerformsItInsteadOfRedrawing) {
  // Code 13 is a carriage return, placed inside the horizontal strip of columns 22 to 32.
  con.PokeVideo(test::CellOffset(con, 15, 25), 13);
  ShadowArgs a;
  a.ShadowNo = 2;
  Cast(con, a);
  EXPECT_EQ(CharAt(con, 15, 25), 13);
  EXPECT_EQ(AttrAt(con, 15, 25), kScreenAttr);  // the line break wrote nothing there
  EXPECT_EQ(AttrAt(con, 15, 24), 0x08);
  // Shading goes on after the line break because the next cell is placed with its own
  // LocateCursor.
  EXPECT_EQ(AttrAt(con, 15, 26), 0x08);
  EXPECT_EQ(AttrAt(con, 16, 1), kScreenAttr);
}

TEST_F(BoxShadowTest, AOneRowBoxCastsOnlyTheHorizontalStrip) {
  ShadowArgs a;
  // InRows of -1 gives -1 + 1 = 0 rows, so the vertical strip vanishes; the horizontal strip lies
  // in row 11, just below the box.
  a.BRow = a.TRow, a.InRows = -1;
  Cast(con, a);
  for (int c = 22; c <= 32; ++c) EXPECT_EQ(AttrAt(con, 11, c), 0x00) << "column " << c;
  EXPECT_EQ(AttrAt(con, 11, 21), kScreenAttr);
  EXPECT_EQ(AttrAt(con, 10, 31), kScreenAttr);
  EXPECT_EQ(AttrAt(con, 12, 31), kScreenAttr);
}

TEST_F(BoxShadowTest, AnEastShadowReachesTheLastColumnExactly) {
  ShadowArgs a;
  // The horizontal strip runs from 68 + 2 = 70 to 78 + 2 = 80 and the vertical one takes columns
  // 79 and 80, the last that an 80-column screen has.
  a.LClm = 68, a.RClm = 78, a.InClms = 9;
  const std::string next_row = test::RowText(con, 16);
  Cast(con, a);
  EXPECT_EQ(AttrAt(con, 15, 80), 0x00);
  EXPECT_EQ(AttrAt(con, 15, 69), kScreenAttr);
  for (int r = 11; r <= 14; ++r) {
    EXPECT_EQ(AttrAt(con, r, 79), 0x00);
    EXPECT_EQ(AttrAt(con, r, 80), 0x00);
  }
  // Writing column 80 must not spill characters into the row below.
  EXPECT_EQ(test::RowText(con, 16), next_row);
}

struct FailureCase {
  const char* name;
  std::string pos;
  int16_t TRow, LClm, BRow, RClm;
};

TEST_F(BoxShadowTest, CellsOffTheScreenAndUnknownCornersAreRefused) {
  // Apart from the lower-case code, each case needs a cell just off the grid: row 0, row 26,
  // column 2 - 2 = 0, or column 79 + 2 = 81.
  const FailureCase cases[] = {
      {"unknown corner", "se", 10, 20, 14, 30},
      {"north of the top row", "NW", 1, 20, 5, 30},
      {"south of the last row", "SE", 20, 20, 25, 30},
      {"west of column 3", "SW", 10, 2, 14, 12},
      {"east strip past the edge", "NE", 10, 69, 14, 79},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShadowArgs a;
    a.ShadowPos = c.pos, a.TRow = c.TRow, a.LClm = c.LClm, a.BRow = c.BRow, a.RClm = c.RClm;
    // Both counts follow the case's own box, so a refusal comes from the position or the corner
    // code and not from mismatched sizes.
    a.InRows = static_cast<int16_t>(c.BRow - c.TRow - 1);
    a.InClms = static_cast<int16_t>(c.RClm - c.LClm - 1);
    EXPECT_EQ(FatalKindOf([&] { Cast(con, a); }), FatalKind::kIllegalFunctionCall);
  }
}

TEST_F(BoxShadowTest, ClearsOnlyTheStyleAndPosition) {
  ShadowArgs a;
  a.ShadowNo = 3, a.ShadowPos = "NE";
  // Starting from colours other than 7 on 0 makes the reset checked below visible.
  con.SetColors(2, 3);
  Cast(con, a);
  EXPECT_EQ(a.ShadowNo, 0);
  EXPECT_EQ(a.ShadowPos, "");
  EXPECT_EQ(a.TRow, 10);
  EXPECT_EQ(a.LClm, 20);
  EXPECT_EQ(a.BRow, 14);
  EXPECT_EQ(a.RClm, 30);
  EXPECT_EQ(a.InRows, 3);
  EXPECT_EQ(a.InClms, 9);
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
}

}  // namespace
}  // namespace kx
