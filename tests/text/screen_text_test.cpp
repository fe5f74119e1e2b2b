/*
 * Checks the conversion of a console's text screen into lines of text, with or without colour
 * escapes. Some tests split the result into lines with their SGR parameters and look at shape and
 * colours; the table of options compares the exact bytes instead, since trimming and the choice of
 * colours show only there. Each test builds its console first and converts it afterwards, because
 * the result reflects the screen and the blink phase at the moment of the call. Areas off the
 * screen and graphics modes must end in an exception.
 */
#include "text/screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "support/machine.h"

namespace kx {
namespace {

struct Line {
  // Holds UTF-8 bytes, so its size equals the number of terminal cells only while the glyphs are
  // ASCII.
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
      // The expectation above does not stop the test, so this guard keeps back() from being called
      // on an empty vector.
      if (!line.sgr.empty()) {
        EXPECT_EQ(line.sgr.back(), "0") << "line " << lines.size() + 1;
      }
      lines.push_back(line);
      line = {};
    } else if (text[i] == '\x1b') {
      const std::size_t end = text.find('m', i);
      EXPECT_EQ(text[i + 1], '[');
      // Keeps what lies between "[" and "m": "\x1b[93;44m" gives "93;44". Setting i to the "m"
      // lets the loop's own step pass it.
      line.sgr.push_back(text.substr(i + 2, end - i - 2));
      i = end;
    } else {
      line.text += text[i];
    }
  }
  // Whatever is still collected here came after the last newline, which means the final line was
  // not closed.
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
  // The last cell of the screen: writing there must not scroll, or "Hi" would move up from the
  // third line.
  con.LocateCursor(25, 80);
  con.PutText(std::string(1, static_cast<char>(0xC9)));
  const std::vector<Line> lines = Lines(ScreenAsText(con, {.depth = depth}));
  ASSERT_EQ(lines.size(), 25u);
  // Column 10 leaves 9 blanks before the text, and 9 + 2 + 69 makes the full 80.
  EXPECT_EQ(lines[2].text, std::string(9, ' ') + "Hi" + std::string(69, ' '));
  EXPECT_EQ(lines[24].text, std::string(79, ' ') + Utf8(U'\u2554'));
  const std::string yellow_on_blue = SgrColour(depth, 14, false) + ";" + SgrColour(depth, 1, true);
  EXPECT_NE(std::find(lines[2].sgr.begin(), lines[2].sgr.end(), yellow_on_blue),
            lines[2].sgr.end());
  EXPECT_EQ(lines[0].sgr.front(), SgrColour(depth, 0, true));  // blanks set the back only
}

// The generator's names become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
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
  // Counting bytes is enough here, as the screen holds only "AB" and blanks. At 40 columns each
  // cell takes two places, so the line is again 80 wide and starts "A B ".
  for (const Line& line : lines) EXPECT_EQ(line.text.size(), GetParam().width);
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
  // No phase is passed in: it follows from the console's frame count, which on a new console falls
  // in the visible part. The loop below moves the clock on until the hidden part begins.
  EXPECT_EQ(Lines(ScreenAsText(con))[0].text[0], 'B');
  while (BlinkVisible(con.frame_count())) con.ClockSeconds();
  EXPECT_EQ(Lines(ScreenAsText(con))[0].text[0], ' ');
}

TEST(ScreenTextGraphics, AGraphicsModeHasNoText) {
  Console con;
  con.SetScreenMode(9);
  EXPECT_THROW(ScreenAsText(con), std::invalid_argument);
}


// A screen of light grey on black with "Hi" in yellow on blue at row 2, column 3, and a
// full block at row 3, column 5.
Console Banner() {
  Console con;
  con.SetColors(14, 1);
  con.LocateCursor(2, 3);
  con.PutText("Hi");
  con.SetColors(7, 0);
  con.LocateCursor(3, 5);
  con.PutText(std::string(1, static_cast<char>(0xDB)));
  return con;
}

struct OptionsCase {
  std::string name;
  ScreenTextOptions options;
  // The whole expected result, byte for byte, escapes and newlines included.
  std::string text;
};

void PrintTo(const OptionsCase& c, std::ostream* out) {
  *out << c.name;
}

class ScreenTextOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(ScreenTextOptionsTest, GivesTheAreaInTheLookAsked) {
  EXPECT_EQ(ScreenAsText(Banner(), GetParam().options), GetParam().text);
}

// Being a std::string, it lets + join the literals on either side of it in the table below.
const std::string kYellowOnBlue = "\x1b[93;44m";

// Plain text keeps the block as a glyph, while in colour it becomes a space on 47, which trimming
// keeps because it differs from the ground. With ground 0x1E it is "Hi" that turns to 39;49, and
// the black blank after it is painted 40; keeping the ground's foreground gives 93;49. A row
// trimmed to nothing still gives its newline.
INSTANTIATE_TEST_SUITE_P(
    Looks, ScreenTextOptionsTest,
    ::testing::Values(
        OptionsCase{"PlainArea",
                    {.plain = true, .top = 2, .left = 2, .bottom = 3, .right = 6},
                    " Hi  \n   \u2588 \n"},
        OptionsCase{"PlainTrimmed",
                    {.plain = true, .top = 1, .left = 1, .bottom = 3, .trim = true},
                    "\n  Hi\n    \u2588\n"},
        OptionsCase{"BlackPainted",
                    {.depth = ColourDepth::kAnsi16, .top = 2, .left = 2, .bottom = 2, .right = 5},
                    "\x1b[40m " + kYellowOnBlue + "Hi\x1b[40m \x1b[0m\n"},
        OptionsCase{"TerminalGroundTrimmed",
                    {.depth = ColourDepth::kAnsi16,
                     .top = 2,
                     .bottom = 3,
                     .terminal_ground = true,
                     .trim = true},
                    "\x1b[49m  " + kYellowOnBlue + "Hi\x1b[0m\n\x1b[49m    \x1b[47m \x1b[0m\n"},
        OptionsCase{"GroundOfOtherColours",
                    {.depth = ColourDepth::kAnsi16,
                     .top = 2,
                     .left = 3,
                     .bottom = 2,
                     .right = 5,
                     .ground = 0x1E,
                     .terminal_ground = true},
                    "\x1b[39;49mHi\x1b[40m \x1b[0m\n"},
        OptionsCase{"GroundForeKept",
                    {.depth = ColourDepth::kAnsi16,
                     .top = 2,
                     .left = 3,
                     .bottom = 2,
                     .right = 4,
                     .ground = 0x1E,
                     .terminal_ground = true,
                     .keep_ground_fore = true},
                    "\x1b[93;49mHi\x1b[0m\n"},
        OptionsCase{"TrimmedAway",
                    {.plain = true, .top = 5, .bottom = 5, .trim = true},
                    "\n"}),
    [](const auto& info) { return info.param.name; });

// An area off the screen is refused naming the edge; nothing is given.
TEST(ScreenTextArea, OffTheScreenIsRefusedNamingTheEdge) {
  // Each case sets one edge and leaves the others at their defaults, so the message can only be
  // about that edge.
  const std::vector<std::pair<ScreenTextOptions, std::string>> cases = {
      {{.bottom = 26}, "ScreenAsText: bottom 26 is outside rows 1 to 25"},
      {{.top = 0}, "ScreenAsText: top 0 is outside rows 1 to 25"},
      {{.left = 81}, "ScreenAsText: left 81 is outside columns 1 to 80"},
      {{.right = -1}, "ScreenAsText: right -1 is outside columns 1 to 80"},
  };
  for (const auto& [options, message] : cases) {
    try {
      ScreenAsText(Console(), options);
      // Reached only when the call did not throw.
      ADD_FAILURE() << "no error: " << message;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
  // An area whose edges cross holds no row.
  EXPECT_EQ(ScreenAsText(Console(), {.top = 5, .bottom = 4}), "");
}

}  // namespace
}  // namespace kx
