/*
 * Checks TeleType, which types a text one character at a time along a straight line, with three
 * clicks after each character and a bell at the end. A test fills a TypeCall, runs it on a fresh
 * console and then looks at the cells, the tones, the recorded order of operations or the time
 * that passed on the console's own clock. Tone lengths are counted in units, 100000 to a tick, so
 * the clicks of one character last 10000 + 10000 + 90000 = 110000 units.
 */
#include <gtest/gtest.h>

#include "effects/effects.h"
#include "support/machine.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using test::AttrAt;
using test::CharAt;
using test::RowText;

// TeleType clears these through references, so a TypeCall is good for one run. The defaults type
// to the right from row 5, column 30, in colour 10 on 1.
struct TypeCall {
  std::string mode = "T";
  std::string text;
  int16_t fore = 10;
  int16_t back = 1;
  int16_t row = 5;
  int16_t clm = 30;
  int16_t row_step = 0;
  int16_t clm_step = 1;
  float pause = 0;
  void Run(Console& con) {
    TeleType(con, mode, text, fore, back, row, clm, row_step, clm_step, pause);
  }
};

// Keeps the frequency and length of each tone but not its start, so equal lists say nothing about
// gaps between the tones.
std::vector<std::pair<int, int64_t>> ToneList(const Console& con) {
  std::vector<std::pair<int, int64_t>> list;
  for (const Tone& tone : con.tones()) list.emplace_back(tone.frequency, tone.end - tone.start);
  return list;
}

TEST(TeleType, TypesEachCharacterWithThreeClicksThenTheBell) {
  Console con;
  TypeCall call;
  call.text = "TeleType horizontally,";
  call.Run(con);
  // The 22 characters fill columns 30 to 51, which is why 29 and 52 are the neighbours checked for
  // blanks.
  EXPECT_EQ(RowText(con, 5).substr(29, 22), "TeleType horizontally,");
  EXPECT_EQ(CharAt(con, 5, 29), ' ');
  EXPECT_EQ(CharAt(con, 5, 52), ' ');
  EXPECT_EQ(AttrAt(con, 5, 30), 0x1A);
  std::vector<std::pair<int, int64_t>> expected;
  for (int i = 0; i < 22; ++i) {
    expected.insert(expected.end(), {{1000, 10000}, {20000, 10000}, {32500, 90000}});
  }
  expected.emplace_back(3000, kUnitsPerTick);
  EXPECT_EQ(ToneList(con), expected);
  // The clicks follow one another without a gap.
  for (std::size_t i = 1; i < con.tones().size(); ++i) {
    EXPECT_EQ(con.tones()[i].start, con.tones()[i - 1].end);
  }
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
}

TEST(TeleType, EachCharacterIsOnScreenBeforeItsClicksAndPauseFollow) {
  Console con;
  test::OpRecorder recorder(con);
  TypeCall call;
  call.text = "ab";
  call.pause = 0.01f;
  call.Run(con);
  // The colours are set once, before the first character, and the bell comes after the last pause.
  // The nonzero pause is what produces the Clock entries.
  const std::vector<std::string> expected = {"SetColors(10,1)",
                                             "LocateCursor(5,30)",
                                             "PutText(\"a\")",
                                             "PlayTone(1000,0.1)",
                                             "PlayTone(20000,0.1)",
                                             "PlayTone(32500,0.9)",
                                             "Clock",
                                             "LocateCursor(5,31)",
                                             "PutText(\"b\")",
                                             "PlayTone(1000,0.1)",
                                             "PlayTone(20000,0.1)",
                                             "PlayTone(32500,0.9)",
                                             "Clock",
                                             "PlayTone(3000,1)",
                                             "SetColors(7,0)"};
  EXPECT_EQ(recorder.Lines({"SetColors", "LocateCursor", "PutText", "PlayTone", "Clock"}),
            expected);
}

// Character k, counted from 0, lands on row + k * row_step and clm + k * clm_step: with steps -1
// and 1 from (10,20) the third one is at (8,22).
TEST(TeleType, StepsTypeInAnyStraightLine) {
  struct Case {
    int16_t row_step, clm_step;
    std::vector<std::pair<int, int>> cells;
  };
  const Case cases[] = {
      {1, 0, {{10, 20}, {11, 20}, {12, 20}}},
      {1, 1, {{10, 20}, {11, 21}, {12, 22}}},
      {-1, 1, {{10, 20}, {9, 21}, {8, 22}}},
      {0, -2, {{10, 20}, {10, 18}, {10, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row_step) + "," + std::to_string(c.clm_step));
    Console con;
    TypeCall call;
    call.text = "xyz";
    call.row = 10;
    call.clm = 20;
    call.row_step = c.row_step;
    call.clm_step = c.clm_step;
    call.Run(con);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(CharAt(con, c.cells[i].first, c.cells[i].second), "xyz"[i]);
    }
  }
}

TEST(TeleType, EmptyTextStillRingsTheBell) {
  Console con;
  TypeCall call;
  // The bell does not depend on there being a character, so an empty text gives no click but still
  // one tone of a full tick.
  call.Run(con);
  EXPECT_EQ(RowText(con, 5), std::string(80, ' '));
  EXPECT_EQ(ToneList(con), (std::vector<std::pair<int, int64_t>>{{3000, kUnitsPerTick}}));
}

// The colours at return depend on the mode: graphics keeps the background, an unknown mode
// keeps both.
TEST(TeleType, ClosingColoursFollowTheMode) {
  struct Case {
    std::string mode;
    uint8_t attribute;  // of the typed cell
    int fore, back;     // at return
  };
  // The console starts with 12 on 3. T types in both given colours, 10 on 1, which is 1Ah; G takes
  // the given foreground alone, 3Ah; the other two modes type in the colours they find, 3Ch.
  const Case cases[] = {
      {"T", 0x1A, 7, 0}, {"G", 0x3A, 7, 3}, {"x", 0x3C, 12, 3}, {"", 0x3C, 12, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode '" + c.mode + "'");
    Console con;
    con.SetColors(12, 3);
    TypeCall call;
    call.mode = c.mode;
    call.text = "q";
    // Nonzero, so that its clearing at return can be seen.
    call.pause = 0.5f;
    call.Run(con);
    EXPECT_EQ(AttrAt(con, 5, 30), c.attribute);
    EXPECT_EQ(con.fore(), c.fore);
    EXPECT_EQ(con.back(), c.back);
    EXPECT_EQ(call.mode, "");
    EXPECT_EQ(call.text, "");
    EXPECT_EQ(call.fore, 0);
    EXPECT_EQ(call.back, 0);
    EXPECT_EQ(call.row, 0);
    EXPECT_EQ(call.clm, 0);
    EXPECT_EQ(call.row_step, 0);
    EXPECT_EQ(call.clm_step, 0);
    EXPECT_EQ(call.pause, 0.0f);
  }
}

// However small the pause, the clicks hold the typing to one character per 1.1 ticks.
TEST(TeleType, ClicksPaceTheTyping) {
  Console con;
  TypeCall call;
  call.text = std::string(40, 'k');
  const int64_t start = con.now();
  call.Run(con);
  const int64_t spent = con.now() - start;
  // Forty characters take 4,400,000 units of clicks and the bell 100,000 more, which still fits
  // below 41 * 110000 = 4,510,000. The lower limit allows one character's clicks to be missing
  // from the measured time.
  EXPECT_GE(spent, 39 * 110000);
  EXPECT_LE(spent, 41 * 110000);
}

TEST(TeleType, PauseWaitsAfterEveryCharacter) {
  Console con;
  TypeCall call;
  call.text = "abcd";
  call.pause = 0.5f;
  const double start = con.seconds();
  call.Run(con);
  const double spent = con.seconds() - start;
  // Four waits of 0.5 make the 2 seconds. Each may overrun by 0.056, which with the last 0.01 puts
  // the upper limit at 2.234.
  EXPECT_GE(spent, 2.0);
  EXPECT_LE(spent, 2.0 + 4 * 0.056 + 0.01);
}

// The line is not measured beforehand: A and B are typed on columns 79 and 80, and the error comes
// when C is due on column 81, so the first two stay on the screen.
TEST(TeleType, ALineRunningOffTheScreenIsFatal) {
  Console con;
  TypeCall call;
  call.text = "ABC";
  call.clm = 79;
  EXPECT_THROW(call.Run(con), FatalError);
  EXPECT_EQ(CharAt(con, 5, 79), 'A');
  EXPECT_EQ(CharAt(con, 5, 80), 'B');
}

}  // namespace
}  // namespace kx
