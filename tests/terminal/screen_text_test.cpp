/*
 * Checks the text ScreenAsText makes of a Console. The tests set up a screen with PutText, and
 * Lines takes the result apart into the glyphs and the SGR parameters of each row. Lines holds
 * expectations of its own, so each test that parses a screen also checks that its rows end in a
 * reset and a newline. Two parameterised suites vary the colour depth and the grid; the last two
 * tests cover blinking and a graphics mode.
 */
#include "terminal/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "display/render.h"
#include "support/machine.h"

namespace kx {
namespace {

struct Line {
  std::string text;              // the glyphs, escapes removed
  std::vector<std::string> sgr;  // the parameters of each SGR escape, in order
};

// Splits the text into its lines; every line must end in a reset and a newline.
std::vector<Line> Lines(const std::string& text) {
  std::vector<Line> lines;
  Line line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_FALSE(line.sgr.empty());
      // back() on an empty vector is undefined, and EXPECT_FALSE above does not stop the function,
      // so the test is repeated here.
      if (!line.sgr.empty()) {
        EXPECT_EQ(line.sgr.back(), "0") << "line " << lines.size() + 1;
      }
      lines.push_back(line);
      // The list of escapes starts afresh with each row, so a row that sets no colours is noticed.
      line = {};
    } else if (text[i] == '\x1b') {
      const std::size_t end = text.find('m', i);
      EXPECT_EQ(text[i + 1], '[');
      // Keeps what stands between "[" and "m": "\x1b[0m" gives "0". Setting i to the "m" lets the
      // loop's own step move past it.
      line.sgr.push_back(text.substr(i + 2, end - i - 2));
      i = end;
    } else {
      line.text += text[i];
    }
  }
  EXPECT_TRUE(line.text.empty() && line.sgr.empty()) << "text after the last newline";
  return lines;
}

std::string Utf8(char32_t ch) {
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

struct DepthCase {
  std::string name;
  ColourDepth depth;
};

// GoogleTest finds this by the argument's type and prints the name for a failing case instead of
// the struct's raw bytes.
void PrintTo(const DepthCase& c, std::ostream* out) {
  *out << c.name;
}

class ScreenText : public ::testing::TestWithParam<DepthCase> {};

// Yellow on blue "Hi" and a double box corner on an 80 x 25 screen: every row a line of 80
// glyphs; the colours as SGR of the depth asked for.
TEST_P(ScreenText, GivesEveryRowAsALineInTheDepthsColours) {
  const ColourDepth depth = GetParam().depth;
  Console con;
  con.SetColors(14, 1);
  con.LocateCursor(3, 10);
  con.PutText("Hi");
  con.SetColors(7, 0);
  con.LocateCursor(25, 80);
  con.PutText(std::string(1, static_cast<char>(0xC9)));
  const std::vector<Line> lines = Lines(ScreenAsText(con, depth));
  // ASSERT rather than EXPECT, as the lines below index rows 2 and 24.
  ASSERT_EQ(lines.size(), 25u);
  // Row 3, column 10 count from 1: 9 blanks, 2 letters and 69 blanks make 80.
  EXPECT_EQ(lines[2].text, std::string(9, ' ') + "Hi" + std::string(69, ' '));
  EXPECT_EQ(lines[24].text, std::string(79, ' ') + Utf8(U'\u2554'));
  const std::string yellow_on_blue = SgrColour(depth, 14, false) + ";" + SgrColour(depth, 1, true);
  EXPECT_NE(std::find(lines[2].sgr.begin(), lines[2].sgr.end(), yellow_on_blue),
            lines[2].sgr.end());
  EXPECT_EQ(lines[0].sgr.front(), SgrColour(depth, 0, true));  // blanks set the back only
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenText,
                         ::testing::Values(DepthCase{"TrueColour", ColourDepth::kTrue},
                                           DepthCase{"Xterm256", ColourDepth::k256},
                                           DepthCase{"Ansi16", ColourDepth::kAnsi16}),
                         [](const auto& info) { return info.param.name; });

struct GridCase {
  std::string name;
  int16_t columns;
  int16_t rows;
  std::size_t width;  // terminal cells a line takes
};

void PrintTo(const GridCase& c, std::ostream* out) {
  *out << c.name;
}

class ScreenTextGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(ScreenTextGrid, KeepsTheScreensShape) {
  Console con;
  con.SetTextSize(GetParam().columns, GetParam().rows);
  con.LocateCursor(1, 1);
  con.PutText("AB");
  const std::vector<Line> lines = Lines(ScreenAsText(con));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(GetParam().rows));
  // size() counts bytes, which equals cells here because the screen holds plain ASCII alone.
  for (const Line& line : lines) EXPECT_EQ(line.text.size(), GetParam().width);
  // With 40 columns each character takes two cells, itself and a blank, so the line still fills
  // 80.
  EXPECT_EQ(lines[0].text.substr(0, 4), GetParam().columns == 40 ? "A B " : "AB  ");
}

INSTANTIATE_TEST_SUITE_P(Grids, ScreenTextGrid,
                         ::testing::Values(GridCase{"Wide", 80, 25, 80},
                                           GridCase{"Tall", 80, 43, 80},
                                           GridCase{"Narrow", 40, 25, 80}),
                         [](const auto& info) { return info.param.name; });

TEST(ScreenTextBlink, BlinkingCellsFollowTheFramesPhase) {
  Console con;
  con.SetColors(16 + 15, 0);  // blinking white
  con.LocateCursor(1, 1);
  con.PutText("B");
  EXPECT_EQ(Lines(ScreenAsText(con))[0].text[0], 'B');
  while (BlinkVisible(con.frame_count())) con.ClockSeconds();
  // The loop above calls ClockSeconds until the frame count reaches the hidden phase; the same
  // cell, not written again, must now be blank.
  EXPECT_EQ(Lines(ScreenAsText(con))[0].text[0], ' ');
}

TEST(ScreenTextGraphics, AGraphicsModeHasNoText) {
  Console con;
  con.SetScreenMode(9);
  EXPECT_THROW(ScreenAsText(con), std::invalid_argument);
}

}  // namespace
}  // namespace kx
