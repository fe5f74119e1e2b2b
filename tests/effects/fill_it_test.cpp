/*
 * Runs FillIt on text screens of several sizes and reads back both the cells and the recorded
 * console calls. Each ten-character pattern has its own SetColors call, so PatternColors gives the
 * colour chosen for the n-th pattern and PatternCell the place where it must appear. Comparing the
 * two shows that nothing scrolled or was recoloured. Recorders are attached after a test's own
 * SetColors calls, which would otherwise be counted as patterns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/effects.h"
#include "support/machine.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using test::AttrAt;
using test::CharAt;
using test::RowText;

const std::string kPattern = "*AbCdEfGh*";

// FillIt takes its texts by reference and empties them, so these by-value copies let a test pass
// literals.
void Fill(Console& con, std::string mode, std::string random_back) {
  FillIt(con, mode, random_back);
}

// The cell where the n-th pattern (0-based) begins.
std::pair<int, int> PatternCell(const Console& con, int n) {
  // The screen widths used here, 80 and 40, are multiples of 10, so no pattern is split between
  // rows. On 80 columns n = 9 gives cell 90, which is row 2, column 11.
  const int cell = n * 10;
  return {cell / con.columns() + 1, cell % con.columns() + 1};
}

struct Colors {
  // 0 is black, a real colour, so it cannot stand for a missing argument.
  int fore = -1, back = -1;  // -1: not given
};

// The colours of every pattern, as the routine set them.
std::vector<Colors> PatternColors(const test::OpRecorder& recorder) {
  std::vector<Colors> colors;
  for (const test::Op* op : recorder.Named("SetColors")) {
    Colors c;
    if (op->args[0].kind == TraceValue::Kind::kInt) c.fore = static_cast<int>(op->args[0].i);
    if (op->args[1].kind == TraceValue::Kind::kInt) c.back = static_cast<int>(op->args[1].i);
    colors.push_back(c);
  }
  // Needs at least two recorded SetColors calls, as the size is unsigned.
  colors.resize(colors.size() - 2);  // the two closing calls
  return colors;
}

TEST(FillIt, TextModeOnBlackCoversTheScreenAndClosesWithAnXRow) {
  Console con;
  con.SetColors(7, 0);
  test::OpRecorder recorder(con);
  std::string mode = "T", random_back = "N";
  FillIt(con, mode, random_back);
  for (int row = 1; row <= 24; ++row) {
    std::string expected;
    for (int i = 0; i < 8; ++i) expected += kPattern;
    EXPECT_EQ(RowText(con, row), expected) << "row " << row;
  }
  EXPECT_EQ(RowText(con, 25), std::string(80, 'X'));
  const std::vector<Colors> colors = PatternColors(recorder);
  // 24 rows of 8 patterns; the last row holds only the X characters.
  ASSERT_EQ(colors.size(), 192u);
  for (int n = 0; n < 192; ++n) {
    const auto [row, column] = PatternCell(con, n);
    EXPECT_GE(colors[n].fore, 1);
    EXPECT_LE(colors[n].fore, 15);
    EXPECT_EQ(colors[n].back, 0);
    // Each pattern sits where it was written: the screen never scrolled.
    EXPECT_EQ(AttrAt(con, row, column), colors[n].fore) << "pattern " << n;
    EXPECT_EQ(AttrAt(con, row, column + 9), colors[n].fore);
  }
  // The X row is written before the closing SetColors calls, so it has the last pattern's colour.
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(AttrAt(con, 25, column), colors.back().fore);
  }
  EXPECT_EQ(con.cursor_row(), 1);
  EXPECT_EQ(con.cursor_column(), 1);
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
  EXPECT_EQ(mode, "");
  EXPECT_EQ(random_back, "");
}

TEST(FillIt, RandomBackgroundIsDrawnBeforeTheForeground) {
  Console con;
  con.SetTextSize(80, 43);
  test::OpRecorder recorder(con);
  Fill(con, "T", "Y");
  const auto units = recorder.Named("RandomUnit");
  const std::vector<Colors> colors = PatternColors(recorder);
  ASSERT_EQ(colors.size(), 336u);
  // Two draws for each pattern, in 42 rows of 8: the even index is the background, the odd one the
  // foreground.
  ASSERT_EQ(units.size(), 2u * 336);
  bool some_blue = false, some_white = false;
  for (std::size_t n = 0; n < 336; ++n) {
    const double back_unit = units[2 * n]->result.r;
    const double fore_unit = units[2 * n + 1]->result.r;
    // A unit of 0.5 gives background floor(4.5) = 4 and foreground floor(8.5) = 8, so the cell's
    // attribute is 4 * 16 + 8 = 72.
    EXPECT_EQ(colors[n].back, static_cast<int>(std::floor(back_unit * 7 + 1)));
    EXPECT_EQ(colors[n].fore, static_cast<int>(std::floor(fore_unit * 15 + 1)));
    EXPECT_GE(colors[n].back, 1);
    EXPECT_LE(colors[n].back, 7);
    some_blue = some_blue || colors[n].back == 1;
    some_white = some_white || colors[n].back == 7;
    const auto [row, column] = PatternCell(con, static_cast<int>(n));
    EXPECT_EQ(AttrAt(con, row, column), colors[n].back * 16 + colors[n].fore);
  }
  // Seeing both 1 and 7 shows that the draws reach both ends of the background's range.
  EXPECT_TRUE(some_blue && some_white);
  EXPECT_EQ(RowText(con, 43), std::string(80, 'X'));
}

// Neither "N" nor "Y": the background stays at its starting 0 and only foregrounds are drawn.
TEST(FillIt, OtherRandomBackKeepsABlackBackground) {
  Console con;
  test::OpRecorder recorder(con);
  // The comparison is case-sensitive: "y" does not count as "Y", so just one number is drawn per
  // pattern.
  Fill(con, "T", "y");
  EXPECT_EQ(recorder.Named("RandomUnit").size(), 192u);
  for (const Colors& c : PatternColors(recorder)) EXPECT_EQ(c.back, 0);
}

// Graphics mode sets foregrounds only; on the text screen the cells keep the old background.
TEST(FillIt, GraphicsModeNeverSetsTheBackground) {
  Console con;
  con.SetTextSize(40, 25);
  con.SetColors(7, 2);
  test::OpRecorder recorder(con);
  Fill(con, "G", "Y");
  const std::vector<Colors> colors = PatternColors(recorder);
  ASSERT_EQ(colors.size(), 96u);
  for (const Colors& c : colors) EXPECT_EQ(c.back, -1);
  EXPECT_EQ(RowText(con, 24), kPattern + kPattern + kPattern + kPattern);
  EXPECT_EQ(RowText(con, 25), std::string(40, 'X'));
  // 0x20 is the old background 2 in the upper four bits.
  EXPECT_EQ(AttrAt(con, 25, 40), 0x20 + colors.back().fore);
  const auto script = recorder.Lines({"SetColors", "LocateCursor"});
  const std::vector<std::string> tail(script.end() - 4, script.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"LocateCursor(25,1)", "SetColors(7,-)",
                                            "LocateCursor(1,1)", "SetColors(7,0)"}));
}

TEST(FillIt, UnknownModeOnlyHomesTheCursorAndSeeds) {
  Console con;
  con.LocateCursor(10, 10);
  con.PutText("kept");
  test::OpRecorder recorder(con);
  // A lower-case "t" is not text mode, so nothing is written over the kept text.
  Fill(con, "t", "N");
  EXPECT_EQ(RowText(con, 10).substr(9, 4), "kept");
  EXPECT_EQ(
      recorder.Lines({"LocateCursor", "PutText", "SeedRandom", "SetColors", "RandomUnit"}).size(),
      3u);  // LocateCursor(1,1), the seed, the closing colours
  EXPECT_EQ(con.cursor_row(), 1);
  EXPECT_EQ(con.cursor_column(), 1);
}

TEST(FillIt, ColoursAreSeededFromTheClock) {
  auto first_colors = [](double clock) {
    ConsoleOptions options;
    options.start_clock = clock;
    Console con(options);
    Fill(con, "T", "Y");
    std::vector<int> attributes;
    for (int n = 0; n < 192; ++n) {
      const auto [row, column] = PatternCell(con, n);
      attributes.push_back(AttrAt(con, row, column));
    }
    return attributes;
  };
  // The same starting clock repeats the whole screen, while a different one must change at least
  // one cell.
  EXPECT_EQ(first_colors(1000), first_colors(1000));
  EXPECT_NE(first_colors(1000), first_colors(2000));
}

// The full 80 x 43 screen should fill in a blink, not crawl.
TEST(FillIt, FillsTheLargeScreenInAFractionOfASecond) {
  // "Y" draws two random numbers per pattern instead of one, and both runs must stay within the
  // same limits of console time.
  for (const char* random_back : {"N", "Y"}) {
    SCOPED_TRACE(random_back);
    Console con;
    con.SetTextSize(80, 43);
    const double start = con.seconds();
    Fill(con, "T", random_back);
    const double spent = con.seconds() - start;
    EXPECT_GE(spent, 0.1);
    EXPECT_LE(spent, 0.6);
  }
}

}  // namespace
}  // namespace kx
