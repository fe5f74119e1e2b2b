/*
 * Checks a scrolling text window driven by the keyboard. Run feeds keys through a KeyHost, adds
 * Esc so that the routine returns, and leaves the last picture on the console for WindowRows to
 * read, while Showing builds the expected rows from the number of the top line. In an array longer
 * than the window that line starts at 1, moves by one line or by the window height of five, and
 * stops where the last line reaches the bottom row. Draws counts complete pictures instead of
 * comparing them.
 */
#include <gtest/gtest.h>

#include "effects/boxes_support.h"
#include "effects/effects.h"
#include "support/machine.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using boxes_test::FatalKindOf;
using test::AttrAt;
using test::Esc;
using test::Extended;
using test::kDown;
using test::kPgDn;
using test::kPgUp;
using test::kUp;

const PcKey kUpKey = Extended(kUp), kDownKey = Extended(kDown);
const PcKey kPgUpKey = Extended(kPgUp), kPgDnKey = Extended(kPgDn);

constexpr int16_t kTop = 5, kLeft = 10, kBottom = 9, kRight = 30;  // 5 rows of 21 cells
// The foreground is the high part and the background the low part: 30 / 16 = 1 and 30 % 16 = 14.
constexpr int16_t kClr = 1 * 16 + 14;                              // blue on yellow
// A cell keeps three bits of background, so 14 becomes 14 % 8 = 6, and the attribute is 6 * 16 + 1
// = 97.
constexpr uint8_t kWindowAttr = 6 * 16 + 1;

std::string Label(int i) {
  return "Line " + std::to_string(i);
}

TextArray Lines(int lower, int upper) {
  TextArray lines(lower, upper);
  for (int i = lower; i <= upper; ++i) lines[i] = Label(i);
  return lines;
}

// What the window rows show, each exactly as wide as the window.
std::vector<std::string> WindowRows(const Console& con) {
  std::vector<std::string> rows;
  for (int r = kTop; r <= kBottom; ++r) {
    rows.push_back(test::RowText(con, r).substr(kLeft - 1, kRight - kLeft + 1));
  }
  return rows;
}

// resize fills a short text with blanks and cuts a long one, so the result has 30 - 10 + 1 = 21
// characters either way.
std::string Padded(const std::string& text) {
  std::string row = text;
  row.resize(kRight - kLeft + 1, ' ');
  return row;
}

// The rows showing lines first to first + 4; indexes past last stay blank.
std::vector<std::string> Showing(int first, int last = 1000) {
  std::vector<std::string> rows;
  for (int i = first; i < first + 5; ++i) rows.push_back(Padded(i <= last ? Label(i) : ""));
  return rows;
}

class ScrollTextWindowTest : public ::testing::Test {
 protected:
  // Runs the window over lines with the keys, then Esc.
  void Run(TextArray& lines, std::vector<PcKey> keys) {
    keys.push_back(Esc());
    test::KeyHost host(keys);
    con.SetHost(&host);
    int16_t clr = kClr, top = kTop, left = kLeft, bottom = kBottom, right = kRight;
    ScrollTextWindow(con, lines, clr, top, left, bottom, right);
    con.SetHost(nullptr);
    // Equal counts show that the routine took each key and did not return before Esc.
    EXPECT_EQ(host.delivered(), keys.size());
  }
  int Draws(TextArray& lines, std::vector<PcKey> keys) {
    test::OpRecorder recorder(con);
    Run(lines, std::move(keys));
    // A draw writes the five rows with one PutText apiece. The recorder is in place before the
    // first picture, so a run without a redraw counts 1.
    return recorder.Count("PutText") / 5;
  }
  Console con;
};

std::vector<PcKey> Times(int n, PcKey key) {
  return std::vector<PcKey>(static_cast<std::size_t>(n), key);
}
std::vector<PcKey> Join(std::initializer_list<std::vector<PcKey>> parts) {
  std::vector<PcKey> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

TEST_F(ScrollTextWindowTest, StartsAtLineOneInTheWindowColours) {
  boxes_test::PaintCells(con, 0x07);
  TextArray lines = Lines(0, 20);
  Run(lines, {});
  EXPECT_EQ(WindowRows(con), Showing(1));
  for (int r = kTop; r <= kBottom; ++r) {
    for (int c = kLeft; c <= kRight; ++c) EXPECT_EQ(AttrAt(con, r, c), kWindowAttr);
    EXPECT_EQ(AttrAt(con, r, kLeft - 1), 0x07);
    EXPECT_EQ(AttrAt(con, r, kRight + 1), 0x07);
  }
  EXPECT_EQ(AttrAt(con, kTop - 1, kLeft), 0x07);
  EXPECT_EQ(AttrAt(con, kBottom + 1, kLeft), 0x07);
}

TEST_F(ScrollTextWindowTest, KeysMoveTheTopLineWithinOneAndTheHighestTop) {
  const PcKey enter = test::Enter(), letter{'a', 30, true};
  const PcKey left = Extended(75), right = Extended(77), home = Extended(71), end = Extended(79);
  struct Case {
    const char* name;
    std::vector<PcKey> keys;
    int top;
  } cases[] = {
      {"Down three times", Times(3, kDownKey), 4},
      {"Down stops at the highest top", Times(20, kDownKey), 16},
      {"PgDn", {kPgDnKey}, 6},
      {"PgDn lowered to the highest top", Times(3, kPgDnKey), 16},
      {"PgDn from 14", Join({Times(13, kDownKey), {kPgDnKey}}), 16},
      {"PgUp after three PgDn", Join({Times(3, kPgDnKey), {kPgUpKey}}), 11},
      {"PgUp from 3 raised to 1", Join({Times(2, kDownKey), {kPgUpKey}}), 1},
      {"Up at the first line", {kUpKey}, 1},
      {"Down then Up", {kDownKey, kUpKey}, 1},
      {"other keys are ignored", {kDownKey, enter, letter, left, right, home, end}, 2},
  };
  // The highest top is 20 - 5 + 1 = 16. PgDn goes 1, 6, 11, 16; from 14 it would reach 19 and is
  // lowered to 16. PgUp from 3 would reach -2 and is raised to 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextArray lines = Lines(0, 20);
    Run(lines, c.keys);
    EXPECT_EQ(WindowRows(con), Showing(c.top));
  }
}

TEST_F(ScrollTextWindowTest, RedrawsOnlyWhenTheTableSaysSo) {
  const PcKey enter = test::Enter(), left = Extended(75);
  struct Case {
    const char* name;
    std::vector<PcKey> keys;
    int draws;
  } cases[] = {
      {"Up at line 1", {kUpKey}, 1},
      {"Down at the highest top", Join({Times(15, kDownKey), {kDownKey}}), 1 + 15},
      {"PgUp at line 1", {kPgUpKey}, 2},
      {"PgDn at the highest top", Times(5, kPgDnKey), 1 + 5},
      {"ignored keys", {enter, left, {'q', 16, true}}, 1},
  };
  // Up and Down skip the redraw when the top line cannot move, while PgUp and PgDn draw again even
  // then: of five PgDn the first three reach 16 and the last two repeat the same picture. Fifteen
  // Down keys take the top from 1 to 16, so the sixteenth adds no draw.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextArray lines = Lines(0, 20);
    EXPECT_EQ(Draws(lines, c.keys), c.draws);
  }
}

TEST_F(ScrollTextWindowTest, EachRowIsPlacedColouredAndWrittenInFull) {
  TextArray lines = Lines(0, 20);
  lines[1] = "short";
  lines[2] = "a line much longer than the window is wide";
  boxes_test::PaintCells(con, 0x07);
  test::OpRecorder recorder(con);
  Run(lines, {});
  const std::vector<std::string> ops = recorder.Lines();
  // The recorder starts after PaintCells, so these are the routine's own first three operations.
  const std::vector<std::string> first_row(ops.begin(), ops.begin() + 3);
  const std::vector<std::string> expected = {
      "LocateCursor(5,10)",
      "SetColors(1,14)",
      "PutText(\"" + Padded("short") + "\")",
  };
  EXPECT_EQ(first_row, expected);
  EXPECT_EQ(WindowRows(con)[0], Padded("short"));
  EXPECT_EQ(WindowRows(con)[1], "a line much longer th");
  // The painted letter just right of the window has to survive the long line: (18 + 31) % 26 = 23,
  // which is an x.
  EXPECT_EQ(test::CharAt(con, 6, kRight + 1), 'a' + (6 * 3 + kRight + 1) % 26);
  EXPECT_EQ(ops.back(), "SetColors(7,0)");
}

TEST_F(ScrollTextWindowTest, HighestIndexOneBelowTheHeightShowsLineZero) {
  TextArray lines = Lines(0, 4);
  Run(lines, {kPgDnKey, kDownKey, kUpKey, kPgUpKey});
  EXPECT_EQ(WindowRows(con), Showing(0));
}

TEST_F(ScrollTextWindowTest, ArraysShorterThanTheWindowStayInBoundsWithBlankRowsBelow) {
  struct Case {
    const char* name;
    int lower, upper;
    int first;  // line on the top row
  } cases[] = {
      {"lines 1 to 3", 1, 3, 1}, {"lines 0 to 3", 0, 3, 0}, {"lines 1 to 4", 1, 4, 1},
      {"line 0 only", 0, 0, 0},  {"no lines", 1, 0, 1},
  };
  const std::vector<PcKey> keys = {kPgDnKey, kUpKey, kUpKey, kDownKey, kPgUpKey, kPgDnKey};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_test::PaintCells(con, 0x07);
    TextArray lines = Lines(c.lower, c.upper);
    std::vector<std::vector<std::string>> seen;
    test::KeyHost host(Join({keys, {Esc()}}));
    // Takes a picture at each key, so a wrong line on the way is caught as well as a wrong final
    // one.
    host.on_key = [&](Console& machine, std::size_t) { seen.push_back(WindowRows(machine)); };
    con.SetHost(&host);
    int16_t clr = kClr, top = kTop, left = kLeft, bottom = kBottom, right = kRight;
    ScrollTextWindow(con, lines, clr, top, left, bottom, right);
    con.SetHost(nullptr);
    seen.push_back(WindowRows(con));
    for (const auto& rows : seen) EXPECT_EQ(rows, Showing(c.first, c.upper));
  }
}

TEST_F(ScrollTextWindowTest, ALowerBoundAboveOneIsASubscriptError) {
  TextArray lines = Lines(2, 30);
  EXPECT_EQ(FatalKindOf([&] { Run(lines, {}); }), FatalKind::kSubscriptOutOfRange);
}

TEST_F(ScrollTextWindowTest, LeavesOnEscWithTheLastLinesShownAndTheArgumentsKept) {
  TextArray lines = Lines(0, 20);
  test::KeyHost host({kPgDnKey, Esc(), kDownKey});
  con.SetHost(&host);
  con.SetColors(4, 5);
  int16_t clr = kClr, top = kTop, left = kLeft, bottom = kBottom, right = kRight;
  ScrollTextWindow(con, lines, clr, top, left, bottom, right);
  EXPECT_EQ(host.delivered(), 2u);  // the key after Esc is never asked for
  // One PgDn gives 1 + 5 = 6, and leaving neither clears the window nor returns to the first line.
  EXPECT_EQ(WindowRows(con), Showing(6));
  EXPECT_EQ(clr, kClr);
  EXPECT_EQ(top, kTop);
  EXPECT_EQ(left, kLeft);
  EXPECT_EQ(bottom, kBottom);
  EXPECT_EQ(right, kRight);
  EXPECT_EQ(lines.Lower(), 0);
  EXPECT_EQ(lines.Upper(), 20);
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(lines[i], Label(i));
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
}

}  // namespace
}  // namespace kx
