/*
 * Checks ShootLetter, which fires a text onto the screen one letter at a time, each from a gun
 * drawn two cells behind the starting cell and blanked again afterwards. A flight step blanks the
 * cell behind the letter, writes the letter and pauses, so a finished shot leaves a blank path
 * across the dots. Tests fill a ShootCall, run it, and then judge the cells left on the console or
 * the sequence of recorded operations. An OpRecorder has to exist before Run; the fixture has
 * drawn its dots by then, so they stay out of the recording.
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

// ShootLetter takes these by reference and leaves them empty or zero, so one ShootCall serves one
// run and a second run would need its fields filled again. The defaults describe a downward shot
// from row 30 to row 40, starting in column 34.
struct ShootCall {
  std::string direction = "D";
  std::string text;
  int16_t fore = 14;
  int16_t from_row = 30;
  int16_t to_row = 40;
  int16_t from_clm = 34;
  int16_t to_clm = 0;
  int16_t spacing = 0;
  float pause = 0;
  void Run(Console& con) {
    ShootLetter(con, direction, text, fore, from_row, to_row, from_clm, to_clm, spacing, pause);
  }
};

class ShootLetterTest : public ::testing::Test {
 protected:
  ShootLetterTest() { Dots(con); }
  // An 80 x 43 screen with dots above the bottom row, so that every blanked cell shows.
  static void Dots(Console& machine) {
    machine.SetTextSize(80, 43);
    for (int row = 1; row <= 42; ++row) {
      machine.LocateCursor(static_cast<int16_t>(row), 1);
      machine.PutText(std::string(80, '.'));
    }
    machine.LocateCursor(1, 1);
  }
  // The letters in the order they landed: the last letter written before each next thump.
  static std::string LandingOrder(const test::OpRecorder& recorder) {
    // Each shot opens with the 150 tone, so that tone closes the letter before it: in "SPECIAL"
    // the repeated writes of L collapse to one L when the thump for A arrives. Blanks and the two
    // gun shapes are skipped, and a space in the text adds nothing. No thump follows the last
    // letter, which is why it is appended at the end.
    std::string order;
    std::string flying;
    for (const test::Op& op : recorder.ops) {
      if (op.name == "PlayTone" && op.args[0].i == 150) {
        order += flying;
        flying.clear();
      }
      if (op.name != "PutText") continue;
      const std::string& text = op.args[0].s;
      if (text != " " && text != "\xBA" && text != "\xCD") flying = text;
    }
    return order + flying;
  }
  Console con;
};

TEST_F(ShootLetterTest, DownwardsLettersLandOnTheTargetRowLeavingTheSpaceAlone) {
  ShootCall call;
  call.text = "Presented by:";
  call.Run(con);
  EXPECT_EQ(RowText(con, 40).substr(33, 13), "Presented.by:");  // column 43 untouched
  // Column 43 belongs to the tenth character, the space. It gets a gun on row 28 and a blank on
  // row 29 like the others, but no flight, so its dots on rows 30 to 40 survive.
  for (int column = 34; column <= 46; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(CharAt(con, 28, column), ' ');  // the gun came and went
    EXPECT_EQ(CharAt(con, 29, column), ' ');  // the first trail write
    for (int row = 30; row <= 39; ++row) {
      EXPECT_EQ(CharAt(con, row, column), column == 43 ? '.' : ' ');
    }
  }
  EXPECT_EQ(CharAt(con, 27, 34), '.');
  EXPECT_EQ(CharAt(con, 41, 34), '.');
  EXPECT_EQ(CharAt(con, 40, 33), '.');
  EXPECT_EQ(CharAt(con, 40, 47), '.');
  // Every letter, the space too, gets its thump.
  ASSERT_EQ(con.tones().size(), 13u * 3);
  const int thump[] = {150, 37, 100};
  for (std::size_t i = 0; i < con.tones().size(); ++i) {
    EXPECT_EQ(con.tones()[i].frequency, thump[i % 3]);
    EXPECT_EQ(con.tones()[i].end - con.tones()[i].start, kUnitsPerTick / 2);
  }
}

TEST_F(ShootLetterTest, OneVerticalFlightStepByStep) {
  test::OpRecorder recorder(con);
  ShootCall call;
  call.direction = "U";
  call.text = "A ";
  call.from_row = 10;
  call.to_row = 8;
  call.from_clm = 5;
  call.spacing = 1;
  // Nonzero, so that each wait leaves a Clock entry in the recording.
  call.pause = 0.01f;
  call.Run(con);
  // The gun stands on row 10 + 2 = 12 and the first blank falls on row 11. The flight then visits
  // rows 10, 9 and 8, blanking the previous cell before each write, and the gun is blanked last.
  // The dash shows that no background was passed.
  const std::vector<std::string> expected = {
      "SetColors(14,-)", "PlayTone(150,0.5)", "PlayTone(37,0.5)", "PlayTone(100,0.5)",
      "LocateCursor(12,5)", "PutText(\"\xBA\")", "LocateCursor(11,5)", "PutText(\" \")",
      "LocateCursor(10,5)", "PutText(\"A\")", "Clock", "LocateCursor(10,5)", "PutText(\" \")",
      "LocateCursor(9,5)", "PutText(\"A\")", "Clock", "LocateCursor(9,5)", "PutText(\" \")",
      "LocateCursor(8,5)", "PutText(\"A\")", "Clock", "LocateCursor(12,5)", "PutText(\" \")",
      // The space: its thump, one trail cell, no flight and no pause; two columns on.
      "PlayTone(150,0.5)", "PlayTone(37,0.5)", "PlayTone(100,0.5)", "LocateCursor(12,7)",
      "PutText(\"\xBA\")", "LocateCursor(11,7)", "PutText(\" \")", "LocateCursor(10,7)",
      "LocateCursor(12,7)", "PutText(\" \")", "SetColors(7,0)"};
  EXPECT_EQ(recorder.Lines({"SetColors", "LocateCursor", "PutText", "PlayTone", "Clock"}),
            expected);
}

// The step is spacing + 1 from zero upwards and spacing itself below zero: 2 gives columns 20, 23,
// 26, while -1 gives 20, 19, 18 and so writes the text backwards. Sideways, the text stays one
// step away from to_clm: with spacing 1, L lands its first letter on 50 + 2 = 52 and R its last on
// 50 - 2 = 48.
TEST_F(ShootLetterTest, SpacingSetsTheStepBetweenLetters) {
  struct Case {
    std::string direction;
    int16_t spacing;
    std::vector<int> columns;  // landing columns of "ABC" in text order
  };
  const Case cases[] = {
      {"D", 0, {20, 21, 22}},  {"D", 1, {20, 22, 24}},  {"D", 2, {20, 23, 26}},
      {"D", -1, {20, 19, 18}}, {"U", -2, {20, 18, 16}}, {"L", 0, {51, 52, 53}},
      {"L", 1, {52, 54, 56}},  {"R", 0, {47, 48, 49}},  {"R", 1, {44, 46, 48}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction + " " + std::to_string(c.spacing));
    Console machine;
    machine.SetTextSize(80, 43);
    ShootCall call;
    call.direction = c.direction;
    call.text = "ABC";
    const bool vertical = c.direction == "D" || c.direction == "U";
    // Each start lies on the side the letters come from, since a start beyond the target gives no
    // flight. Sideways shots stay on from_row, so to_row 20 has no effect on them and their
    // letters are looked for on row 12.
    call.from_row = vertical ? (c.direction == "D" ? 5 : 30) : 12;
    call.to_row = 20;
    call.from_clm = vertical ? 20 : (c.direction == "L" ? 70 : 10);
    call.to_clm = 50;
    call.spacing = c.spacing;
    call.Run(machine);
    const int row = vertical ? 20 : 12;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(CharAt(machine, row, c.columns[i]), "ABC"[i]);
    EXPECT_EQ(call.spacing, 0);
    EXPECT_EQ(call.to_clm, 0);
  }
}

// The last letter must go first: it lands furthest right, on column 38, and each later one stops a
// column short of it. In text order S would land on 32 first, and the others would fly across and
// blank it.
TEST_F(ShootLetterTest, RightwardsShootsLastLetterFirstAndEndsOneStepBeforeToClm) {
  test::OpRecorder recorder(con);
  ShootCall call;
  call.direction = "R";
  call.text = "SPECIAL";
  call.from_row = 22;
  call.from_clm = 3;
  call.to_clm = 39;
  call.Run(con);
  EXPECT_EQ(RowText(con, 22).substr(0, 40),
            std::string(" ") + std::string(30, ' ') + "SPECIAL" + "..");
  EXPECT_EQ(LandingOrder(recorder), "LAICEPS");
  const auto puts = recorder.Named("PutText");
  EXPECT_EQ(puts.front()->args[0].s, "\xCD");  // the gun at column 1, for all letters
  EXPECT_EQ(recorder.Named("LocateCursor").front()->args[1].i, 1);
}

TEST_F(ShootLetterTest, LeftwardsShootsInReadingOrderFromAGunAtTheRightEdge) {
  test::OpRecorder recorder(con);
  ShootCall call;
  call.direction = "L";
  call.text = "EFFECTS";
  call.from_row = 22;
  call.from_clm = 78;
  call.to_clm = 40;
  call.Run(con);
  // Leftwards the first letter lands on 41 and each next one stops a column before reaching its
  // neighbour, so here text order is the one that crosses no landed letter. The gun, at 78 + 2 =
  // 80, is located first and, for its blanking, last.
  EXPECT_EQ(RowText(con, 22).substr(39), "." + std::string("EFFECTS") + std::string(33, ' '));
  EXPECT_EQ(LandingOrder(recorder), "EFFECTS");
  const auto locates = recorder.Named("LocateCursor");
  EXPECT_EQ(locates.front()->args[1].i, 80);
  EXPECT_EQ(locates.back()->args[1].i, 80);
}

// A space does not fly. Its cell is usually blank already from the flight before it, which
// passed over it; a leading space leaves its cell as it was.
TEST_F(ShootLetterTest, AHorizontalSpaceLeavesAGapAndItsCellAlone) {
  struct Case {
    std::string text;
    std::string cells;  // columns 10 to 14
  };
  // The characters belong on columns 11, 12 and 13. In "A B" the A crosses 12 on its way to 11 and
  // blanks it; in " AB" nothing travels as far as 11, so the dot there stays.
  const Case cases[] = {{"A B", ".A B "}, {" AB", "..AB "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Console machine;
    Dots(machine);
    ShootCall call;
    call.direction = "L";
    call.text = c.text;
    call.from_row = 5;
    call.from_clm = 60;
    call.to_clm = 10;
    call.Run(machine);
    EXPECT_EQ(RowText(machine, 5).substr(9, 5), c.cells);
    EXPECT_EQ(CharAt(machine, 5, 61), ' ');  // blanked by every trail's first write
    EXPECT_EQ(CharAt(machine, 5, 62), ' ');  // the gun is gone
    EXPECT_EQ(CharAt(machine, 5, 63), '.');
  }
}

TEST_F(ShootLetterTest, PauseFollowsEveryFlightStepOfARealLetter) {
  test::OpRecorder recorder(con);
  ShootCall call;
  call.text = "a b";
  call.from_row = 10;
  call.to_row = 13;
  call.pause = 0.2f;
  const double start = con.seconds();
  call.Run(con);
  const auto script = recorder.Lines({"Clock"});
  EXPECT_EQ(script.size(), 8u);  // four steps for each of the two letters
  // Eight waits take at least 1.6 seconds. Each may overrun by up to 0.056 and 0.05 covers the
  // rest of the run, which makes the upper limit 2.098.
  EXPECT_GE(con.seconds() - start, 8 * 0.2);
  EXPECT_LE(con.seconds() - start, 8 * (0.2 + 0.056) + 0.05);
}

// Only the foreground is set: the letters take the background that was current.
TEST_F(ShootLetterTest, SetsOnlyTheForegroundAndReturnsClean) {
  con.SetColors(3, 5);
  ShootCall call;
  call.text = "Z";
  call.Run(con);
  // Background 5 in the high half of the byte and foreground 14 in the low half give 5Eh.
  EXPECT_EQ(AttrAt(con, 40, 34), 0x5E);
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
  EXPECT_EQ(call.direction, "");
  EXPECT_EQ(call.text, "");
  EXPECT_EQ(call.fore, 0);
  EXPECT_EQ(call.from_row, 0);
  EXPECT_EQ(call.to_row, 0);
  EXPECT_EQ(call.from_clm, 0);
  EXPECT_EQ(call.pause, 0.0f);
}

TEST_F(ShootLetterTest, FlightsThatStartBeyondTheirTargetOnlyShowTheGun) {
  test::OpRecorder recorder(con);
  ShootCall call;
  call.text = "Q";
  call.from_row = 20;
  call.to_row = 10;  // "D" from below the target: no flight step
  call.Run(con);
  // The blank behind the letter belongs to a flight step, so without a step row 19 is not touched
  // either: the gun appears on row 18 and is blanked in place.
  EXPECT_EQ(recorder.Lines({"LocateCursor", "PutText"}),
            (std::vector<std::string>{"LocateCursor(18,34)", "PutText(\"\xBA\")",
                                      "LocateCursor(18,34)", "PutText(\" \")"}));
}

TEST_F(ShootLetterTest, UnknownDirectionDrawsNothing) {
  test::OpRecorder recorder(con);
  ShootCall call;
  // Directions are matched by case, so a lowercase letter is an unknown one.
  call.direction = "d";
  call.text = "abc";
  call.Run(con);
  EXPECT_TRUE(recorder.Lines({"LocateCursor", "PutText", "PlayTone"}).empty());
  EXPECT_EQ(call.spacing, 0);
  EXPECT_EQ(con.fore(), 7);
}

TEST_F(ShootLetterTest, AGunOrFlightOffTheGridIsFatal) {
  struct Case {
    std::string direction;
    int16_t from_row, to_row, from_clm, to_clm;
  };
  const Case cases[] = {
      {"D", 2, 10, 5, 0},   // gun on row 0
      {"U", 42, 30, 5, 0},  // gun on row 44
      {"D", 10, 44, 5, 0},  // flight past the bottom row
      {"L", 10, 0, 79, 5},  // gun in column 81
      {"R", 10, 0, 2, 5},   // gun in column 0
      {"R", 10, 0, 5, 82},  // landing in column 81
  };
  // A start can be on the grid while its gun is not, because the gun is two cells further back. A
  // new console for each case keeps what an aborted shot left behind out of the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction + " from " + std::to_string(c.from_row));
    Console machine;
    machine.SetTextSize(80, 43);
    ShootCall call;
    call.direction = c.direction;
    call.text = "A";
    call.from_row = c.from_row;
    call.to_row = c.to_row;
    call.from_clm = c.from_clm;
    call.to_clm = c.to_clm;
    EXPECT_THROW(call.Run(machine), FatalError);
  }
}

}  // namespace
}  // namespace kx
