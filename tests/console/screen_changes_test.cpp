// The changes readers follow: each on its own, from a const console.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/change_reader.h"
#include "console/console.h"

namespace kx {
namespace {

std::vector<RowSpan> Rows(const ScreenChangeSet& changes) {
  EXPECT_FALSE(changes.whole);
  return changes.rows;
}

TEST(ScreenChanges, TwoReadersFollowTheSameConsoleEachOnItsOwn) {
  Console con;
  const Console& seen = con;
  ChangeReader first;
  ChangeReader second;
  EXPECT_TRUE(first.Take(seen).whole);  // a new reader sees everything
  EXPECT_TRUE(first.Take(seen).Empty());

  con.LocateCursor(3, 1);
  con.PutText("row three");
  EXPECT_TRUE(first.Pending(seen));
  EXPECT_EQ(Rows(first.Take(seen)), (std::vector<RowSpan>{{2, 2}}));
  EXPECT_FALSE(first.Pending(seen));

  con.LocateCursor(10, 1);
  con.PutText("ten");
  con.LocateCursor(11, 1);
  con.PutText("eleven");
  con.LocateCursor(20, 5);
  con.PutText("twenty");
  EXPECT_EQ(Rows(first.Take(seen)), (std::vector<RowSpan>{{9, 10}, {19, 19}}));
  EXPECT_TRUE(second.Take(seen).whole);  // still at the start: everything
  EXPECT_TRUE(second.Take(seen).Empty());

  con.LocateCursor(5, 1);
  con.PutText("five");
  EXPECT_EQ(Rows(second.Take(seen)), (std::vector<RowSpan>{{4, 4}}));
  con.LocateCursor(6, 1);
  con.PutText("six");
  EXPECT_EQ(Rows(first.Take(seen)), (std::vector<RowSpan>{{4, 5}}));
  EXPECT_EQ(Rows(second.Take(seen)), (std::vector<RowSpan>{{5, 5}}));

  first.Reset();
  EXPECT_TRUE(first.Take(seen).whole);
}

struct WholeCase {
  const char* name;
  std::function<void(Console&)> change;
};

void PrintTo(const WholeCase& c, std::ostream* out) {
  *out << c.name;
}

class WholeScreenChange : public testing::TestWithParam<WholeCase> {};

// Mode changes, new grids and palette changes change every pixel's colour or every cell.
TEST_P(WholeScreenChange, IsTheWholeScreenForEveryReader) {
  Console con;
  con.SetScreenMode(9);
  ChangeReader before;
  ChangeReader after;
  before.Take(con);
  GetParam().change(con);
  after.Take(con);
  EXPECT_TRUE(before.Take(con).whole);
  con.PutText("a");  // after it, only what changes
  const ScreenChangeSet next = after.Take(con);
  EXPECT_FALSE(next.whole);
  EXPECT_FALSE(next.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WholeScreenChange,
    testing::Values(WholeCase{"Mode", [](Console& c) { c.SetScreenMode(0); }},
                    WholeCase{"Grid", [](Console& c) { c.SetTextSize(80, 43); }},
                    WholeCase{"PaletteEntry", [](Console& c) { c.SetPaletteEntry(3, 9); }},
                    WholeCase{"ResetPalette", [](Console& c) { c.ResetPalette(); }},
                    WholeCase{"Background", [](Console& c) { c.SetColors(7, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

// In the graphics modes the rows are pixel rows, up to the screen's last.
TEST(ScreenChanges, GraphicsChangesArePixelRows) {
  Console con;
  con.SetScreenMode(9);
  ChangeReader reader;
  reader.Take(con);
  con.DrawLine(0, 100, 639, 100, 14);
  con.FillBox(10, 340, 20, 349, 2);
  EXPECT_EQ(Rows(reader.Take(con)), (std::vector<RowSpan>{{100, 100}, {340, 349}}));
  con.LocateCursor(2, 1);
  con.PutText("A");  // the second text row of 8 x 14 cells
  EXPECT_EQ(Rows(reader.Take(con)), (std::vector<RowSpan>{{14, 27}}));
}

// Video memory outside the shown page is no change; writing the same byte still counts, as
// the machine does not compare.
TEST(ScreenChanges, VideoMemoryPastTheScreenIsNoChange) {
  Console con;
  ChangeReader reader;
  reader.Take(con);
  con.PokeVideo(80 * 25 * 2 + 10, 'x');
  EXPECT_TRUE(reader.Take(con).Empty());
  con.PokeVideo(80 * 2 * 7, con.PeekVideo(80 * 2 * 7));
  EXPECT_EQ(Rows(reader.Take(con)), (std::vector<RowSpan>{{7, 7}}));
}

}  // namespace
}  // namespace kx
