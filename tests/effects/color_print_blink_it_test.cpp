/*
 * Runs ColorPrint and BlinkIt on graphics and text screens and checks pixels, attributes, tones
 * and the video registers they leave behind. Both lay down solid background cells and then put the
 * text over them by exclusive or, which ColorPrint does once and BlinkIt repeats until a key
 * arrives. The call structs hold the variables that the routines clear, and KeyHost supplies a key
 * after a set number of polls.
 */
#include <gtest/gtest.h>

#include "effects/conventions.h"
#include "effects/effects.h"
#include "effects/pixels.h"
#include "support/machine.h"

namespace kx {
namespace {

using test::CountOther;
using test::CountOtherOutside;
using test::RowShows;

int TonesAt(const Console& con, int frequency) {
  int count = 0;
  // The comparison counts as 1 or 0, so this adds up the matching tones.
  for (const Tone& tone : con.tones()) count += tone.frequency == frequency;
  return count;
}

struct ColorPrintCall {
  std::string direction;
  std::string text;
  int16_t fore;
  int16_t back;
  int16_t row;
  int16_t clm;
  void Run(Console& con) { ColorPrint(con, direction, text, fore, back, row, clm); }
  bool Cleared() const {
    return direction.empty() && text.empty() && fore == 0 && back == 0 && row == 0 && clm == 0;
  }
};

TEST(ColorPrint, HorizontalTextShowsForegroundOnSolidBackgroundAndTouchesNothingElse) {
  Console con;
  con.SetScreenMode(8);
  // A screen filled with colour 3 shows any stray pixel, even a black one.
  con.FillBox(0, 0, 639, 199, 3);
  con.SetColors(5);
  ColorPrintCall call{"H", " Here one is! ", 15, 6, 7, 33};
  call.Run(con);
  EXPECT_TRUE(RowShows(con, 7, 33, " Here one is! ", 15, 6));
  EXPECT_EQ(CountOtherOutside(con, 256, 48, 375, 55, 3), 0);
  EXPECT_TRUE(call.Cleared());
  // The colour set before the call is still in place; ColorPrint does not reset it to 7.
  EXPECT_EQ(con.fore(), 5);
  EXPECT_EQ(TonesAt(con, 880), 1);
  // The last call of the pair leaves the registers as it set them.
  EXPECT_EQ(VideoRegisters(con).ax, 0x1300);
  // The 128 asks for exclusive-or drawing. 15 ^ 6 is 9, and drawing 9 over background 6 gives 15,
  // the foreground wanted.
  EXPECT_EQ(VideoRegisters(con).bx, (15 ^ 6) + 128);
  EXPECT_EQ(VideoRegisters(con).cx, 14);
  // Row and column are counted from 0 here, with the row in the high byte: row 7, column 33
  // becomes 6 and 32.
  EXPECT_EQ(VideoRegisters(con).dx, 6 * 256 + 32);
  EXPECT_EQ(VideoRegisters(con).es, con.StringSegment());
}

// The register record is a variable of the program on its own machine: zero until a routine
// sets it, and set on that machine alone.
TEST(ColorPrint, LeavesItsRegistersInItsOwnMachinesRecord) {
  Console con;
  Console other;
  EXPECT_EQ(VideoRegisters(con), Regs{});
  con.SetScreenMode(8);
  ColorPrintCall call{"H", "Hi", 15, 6, 2, 3};
  call.Run(con);
  EXPECT_EQ(VideoRegisters(con).ax, 0x1300);
  // Repeated calls return the same record and not a copy.
  EXPECT_EQ(&VideoRegisters(con), &VideoRegisters(con));
  EXPECT_EQ(VideoRegisters(other), Regs{});
}

TEST(ColorPrint, VerticalTextGoesDownOneRowPerCharacterAndBeepsOnce) {
  Console con;
  con.SetScreenMode(9);
  // With 43 rows a cell is 8 pixels high, and the 25 letters from row 5 down to row 29 fit on the
  // screen.
  con.SetTextSize(80, 43);
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  ColorPrintCall call{"V", text, 14, 1, 5, 75};
  call.Run(con);
  for (int i = 0; i < 25; ++i) {
    EXPECT_TRUE(RowShows(con, 5 + i, 75, text.substr(static_cast<std::size_t>(i), 1), 14, 1));
  }
  EXPECT_EQ(CountOtherOutside(con, 592, 32, 599, 29 * 8 - 1, 0), 0);
  EXPECT_TRUE(call.Cleared());
  EXPECT_EQ(TonesAt(con, 880), 1);
  // Going down, each write holds one character, and the last stands at row 5 + 24 = 29.
  EXPECT_EQ(VideoRegisters(con).cx, 1);
  EXPECT_EQ(VideoRegisters(con).dx, PackRowColumn(29, 75));
}

TEST(ColorPrint, CasesThatShowNoText) {
  struct Case {
    const char* name;
    ColorPrintCall call;
    int solid;  // colour of the two cells at row 1, columns 1 and 2 afterwards
  };
  // With equal colours, 4 ^ 4 is 0, so the text changes nothing and solid background remains. The
  // other cases leave the cells black, yet all of them still beep and clear their arguments.
  const Case cases[] = {
      {"fore equal to back", {"H", "Hi", 4, 4, 1, 1}, 4},
      {"empty text", {"H", "", 15, 4, 1, 1}, 0},
      {"vertical empty text", {"V", "", 15, 4, 1, 1}, 0},
      {"unknown direction", {"h", "Hi", 15, 4, 1, 1}, 0},
  };
  // Each case is copied because Run clears the variables it is given.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    Console con;
    con.SetScreenMode(9);
    c.call.Run(con);
    EXPECT_EQ(CountOther(con, 0, 0, 15, 13, c.solid), 0);
    EXPECT_EQ(CountOtherOutside(con, 0, 0, 15, 13, 0), 0);
    EXPECT_EQ(TonesAt(con, 880), 1);
    EXPECT_TRUE(c.call.Cleared());
  }
}

TEST(ColorPrint, InTextModeWritesTheExclusiveOrAttribute) {
  Console con;
  ColorPrintCall call{"H", "AB", 14, 1, 2, 3};
  call.Run(con);
  EXPECT_EQ(test::CharAt(con, 2, 3), 'A');
  EXPECT_EQ(test::CharAt(con, 2, 4), 'B');
  // A text screen stores the value as the cell's attribute instead of combining it with what is
  // there: 14 ^ 1 is 15, plus 128 makes 143.
  EXPECT_EQ(test::AttrAt(con, 2, 3), (14 ^ 1) + 128);
  EXPECT_EQ(test::AttrAt(con, 2, 4), (14 ^ 1) + 128);
  EXPECT_EQ(con.fore(), 7);
}

struct BlinkItCall {
  std::string text;
  int16_t fore;
  int16_t back;
  int16_t row;
  int16_t clm;
  float pause;
  void Run(Console& con) { BlinkIt(con, text, fore, back, row, clm, pause); }
  bool Cleared() const {
    return text.empty() && fore == 0 && back == 0 && row == 0 && clm == 0 && pause == 0.0f;
  }
};

TEST(BlinkIt, KeyWaitingAtEntryLeavesOnlyTheBackgroundCells) {
  Console con;
  con.SetScreenMode(9);
  con.SetColors(3);
  // The key is waiting before the call, so the loop ends before the first pass draws any text.
  con.PressKey({'x', 45, true});
  BlinkItCall call{"Blink", 14, 1, 10, 20, 0.05f};
  call.Run(con);
  EXPECT_EQ(CountOther(con, 152, 126, 191, 139, 1), 0);
  EXPECT_EQ(CountOtherOutside(con, 152, 126, 191, 139, 0), 0);
  // The key that ends the blinking is also taken from the queue.
  EXPECT_EQ(con.keys_waiting(), 0u);
  EXPECT_TRUE(call.Cleared());
  EXPECT_EQ(con.fore(), 3);
  EXPECT_EQ(VideoRegisters(con).bx, 1);  // only the block run was written
}

// Each pass toggles the text by exclusive or; a second write with colour 0 changes nothing.
TEST(BlinkIt, OddPassesLeaveTheTextShowingAndEvenPassesHideIt) {
  for (int passes = 1; passes <= 5; ++passes) {
    SCOPED_TRACE(passes);
    Console con;
    con.SetScreenMode(8);
    // A key pressed at the n-th unanswered poll is that poll's answer: n - 1 passes run.
    test::KeyHost host({test::Esc()}, passes + 1);
    con.SetHost(&host);
    BlinkItCall call{"On & off", 12, 2, 25, 73, 0.05f};
    call.Run(con);
    EXPECT_EQ(host.delivered(), 1u);
    EXPECT_EQ(con.keys_waiting(), 0u);
    // 12 ^ 2 is 14. Over background 2 that gives 12, the text, and a second time gives 2 again, so
    // only an odd number of passes leaves it showing.
    if (passes % 2 == 1) {
      EXPECT_TRUE(RowShows(con, 25, 73, "On & off", 12, 2));
    } else {
      EXPECT_EQ(CountOther(con, 576, 192, 639, 199, 2), 0);
    }
    EXPECT_EQ(CountOtherOutside(con, 576, 192, 639, 199, 0), 0);
    // 128 is the exclusive-or bit with colour 0, from the second write of the last pass.
    EXPECT_EQ(VideoRegisters(con).bx, 128);
    EXPECT_TRUE(call.Cleared());
    EXPECT_EQ(con.fore(), 7);
  }
}

TEST(BlinkIt, WaitsThePauseOncePerPass) {
  Console con;
  con.SetScreenMode(9);
  test::KeyHost host({test::Enter()}, 5);  // four passes
  con.SetHost(&host);
  BlinkItCall call{"Slow", 15, 4, 1, 1, 0.5f};
  const double start = con.seconds();
  call.Run(con);
  const double elapsed = con.seconds() - start;
  EXPECT_GE(elapsed, 4 * 0.5);
  // Each pass may run over by up to two clock ticks at 18.2 a second, so four passes take between
  // 2.0 and about 2.49 seconds.
  EXPECT_LT(elapsed, 4 * (0.5 + 2 / 18.2) + 0.05);
  // Four passes are an even number, so the cells end as plain background.
  EXPECT_EQ(CountOther(con, 0, 0, 31, 13, 4), 0);
}

}  // namespace
}  // namespace kx
