/*
 * Checks SlideClear and MoveText, which shift a rectangle of the screen step by step: sideways by
 * copying bytes in video memory, and in MoveText also up and down through BIOS scroll calls.
 * SetUpScreen fills the screen with marks whose character tells the row and whose attribute tells
 * the column, so a moved cell can be traced to its origin; it then takes a snapshot and starts a
 * recorder. A test that draws more has to renew the snapshot, as PutWord does. The parameterised
 * cases at the end push the corners to the limits of int16_t on a console of their own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "effects/conventions.h"
#include "effects/effects.h"
#include "effects/marks.h"
#include "support/machine.h"
#include "support/op_recorder.h"

namespace kx {
namespace {

using test::AttrAt;
using test::CellOffset;
using test::CharAt;
using test::ColumnMark;
using test::OpRecorder;
using test::RowMark;

class MoveTest : public ::testing::Test {
 protected:
  // Marks, cursor and colours are set before the snapshot and the recorder, so they do not show up
  // as work of the routine under test. Colours 14 on 1 differ from the 7 on 0 expected at return,
  // which lets ExpectReturned see that they were reset while the cursor stayed at (3,4).
  void SetUpScreen(int columns, int rows) {
    con.SetTextSize(static_cast<int16_t>(columns), static_cast<int16_t>(rows));
    test::FillMarks(con);
    con.LocateCursor(3, 4);
    con.SetColors(14, 1);
    before = con.video_memory();
    // Destroys the old recorder first; the assignment alone would build the new one while the old
    // was still alive on the same console.
    recorder.reset();
    recorder = std::make_unique<OpRecorder>(con);
  }

  // Writes a character byte and then its attribute byte for each letter, and renews the snapshot
  // so that the word counts as part of the starting screen. These pokes happen after the recorder
  // was started, so a later PokeVideo count would include them.
  void PutWord(int row, int column, const std::string& word, uint8_t attribute) {
    for (std::size_t i = 0; i < word.size(); ++i) {
      const int at = CellOffset(con, row, column + static_cast<int>(i));
      con.PokeVideo(at, static_cast<uint8_t>(word[i]));
      con.PokeVideo(at + 1, attribute);
    }
    before = con.video_memory();
  }

  std::string Cells(int row, int first, int last) {
    std::string text;
    for (int column = first; column <= last; ++column) {
      text += static_cast<char>(CharAt(con, row, column));
    }
    return text;
  }

  // Every cell outside rows top..bottom, columns left..right holds what it held before.
  void ExpectUntouchedOutside(int top, int left, int bottom, int right) {
    // Walks the whole of video memory, not just the visible rows, so a stray write below the
    // screen is caught too. Two bytes make a cell: at 80 columns, byte 162 is in cell 81, which is
    // row 2, column 2. The first mismatch ends the walk.
    for (int at = 0; at < Console::kVideoBytes; ++at) {
      const int cell = at / 2;
      const int row = cell / con.columns() + 1;
      const int column = cell % con.columns() + 1;
      const bool inside = row >= top && row <= bottom && column >= left && column <= right;
      if (!inside) {
        ASSERT_EQ(con.video(at), before[static_cast<std::size_t>(at)]) << row << "," << column;
      }
    }
  }

  void ExpectReturned() {
    EXPECT_EQ(con.fore(), 7);
    EXPECT_EQ(con.back(), 0);
    EXPECT_EQ(con.cursor_row(), 3);
    EXPECT_EQ(con.cursor_column(), 4);
  }

  Console con;
  std::array<uint8_t, Console::kVideoBytes> before{};
  // Declared after con and therefore destroyed before it, so the console outlives the recorder
  // that was built on it.
  std::unique_ptr<OpRecorder> recorder;
};

// ---- SlideClear ----

TEST_F(MoveTest, SlideClearOfOneColumnWritesSpacesAndKeepsTheAttributes) {
  for (const char* letter : {"L", "R"}) {
    SCOPED_TRACE(letter);
    SetUpScreen(80, 25);
    std::string direction = letter;
    int16_t top = 3, left = 40, bottom = 22, right = 40;
    float pause = 0;
    // A single column has no neighbour to copy from, so its one step just writes a space over the
    // character byte.
    SlideClear(con, direction, top, left, bottom, right, pause);
    for (int row = 3; row <= 22; ++row) {
      EXPECT_EQ(CharAt(con, row, 40), ' ');
      EXPECT_EQ(AttrAt(con, row, 40), ColumnMark(40));
    }
    ExpectUntouchedOutside(3, 40, 22, 40);
    EXPECT_EQ(direction, "");
    // The OR is zero just when each of the values is zero.
    EXPECT_EQ(top | left | bottom | right, 0);
    EXPECT_EQ(pause, 0.0f);
    ExpectReturned();
  }
}

// Moving right, a step copies each column into the next and then writes a space into column 1
// without changing its attribute. That attribute travels one column a step, so after 48 steps it
// fills the row; moving left, column 48 plays the same part. A blank that brought its own colour
// would fail here.
TEST_F(MoveTest, SlideClearLeavesEachRowInItsTrailingCellsAttribute) {
  struct Case {
    const char* direction;
    int trailing;
  };
  for (const Case& c : {Case{"R", 1}, Case{"L", 48}}) {
    SCOPED_TRACE(c.direction);
    SetUpScreen(80, 43);
    std::string direction = c.direction;
    int16_t top = 40, left = 1, bottom = 41, right = 48;
    float pause = 0;
    SlideClear(con, direction, top, left, bottom, right, pause);
    for (int row = 40; row <= 41; ++row) {
      for (int column = 1; column <= 48; ++column) {
        EXPECT_EQ(CharAt(con, row, column), ' ');
        EXPECT_EQ(AttrAt(con, row, column), ColumnMark(c.trailing));
      }
    }
    ExpectUntouchedOutside(40, 1, 41, 48);
  }
}

// The number of steps is the width of the area, 14 - 10 + 1 = 5, and the last step is followed by
// a wait as well.
TEST_F(MoveTest, SlideClearShiftsTheAreaOneColumnEachStepAndWaitsAfterEach) {
  SetUpScreen(80, 25);
  PutWord(5, 11, "ABCD", 0x1E);
  std::string direction = "L";
  int16_t top = 5, left = 10, bottom = 5, right = 14;
  float pause = 0.1f;
  // Taken just before the call so that earlier reads do not count. A copied cell costs two reads,
  // one for the character and one for the attribute; the blank costs none.
  const int before_peeks = recorder->Count("PeekVideo");
  SlideClear(con, direction, top, left, bottom, right, pause);
  EXPECT_EQ(recorder->Waits(0.1f), 5);
  // Each step copies four cells and blanks one: eight reads a step.
  EXPECT_EQ(recorder->Count("PeekVideo") - before_peeks, 5 * 8);
  EXPECT_EQ(Cells(5, 10, 14), "     ");
}

// Here right - left + 1 is -9, and a count below one means no step. The pause is nonzero so that
// an unwanted wait would show up as a read of the clock.
TEST_F(MoveTest, SlideClearWithSwappedColumnsDoesNothing) {
  SetUpScreen(80, 25);
  std::string direction = "L";
  int16_t top = 5, left = 20, bottom = 9, right = 10;
  float pause = 0.1f;
  SlideClear(con, direction, top, left, bottom, right, pause);
  EXPECT_EQ(con.video_memory(), before);
  EXPECT_EQ(recorder->Count("ClockSeconds"), 0);
}

// ---- MoveText sideways ----

TEST_F(MoveTest, MoveTextLeftCarriesAWordAcrossTheArea) {
  SetUpScreen(80, 43);
  PutWord(41, 71, "KELVORANTX", 0x0E);
  std::string direction = "L";
  int16_t top = 41, left = 33, bottom = 41, right = 80, steps = 38;
  float pause = 0;
  MoveText(con, direction, top, left, bottom, right, steps, pause);
  EXPECT_EQ(Cells(41, 33, 42), "KELVORANTX");
  EXPECT_EQ(AttrAt(con, 41, 33), 0x0E);
  EXPECT_EQ(Cells(41, 43, 80), std::string(38, ' '));
  ExpectUntouchedOutside(41, 33, 41, 80);
  EXPECT_EQ(direction, "");
  EXPECT_EQ(top | left | bottom | right | steps, 0);
  ExpectReturned();
}

TEST_F(MoveTest, MoveTextRightLosesWhatIsPushedPastTheRightColumn) {
  SetUpScreen(80, 25);
  PutWord(5, 6, "ABCDEFGHIJ", 0x1F);
  // The row marks beside the word would travel with it: columns 1 to 5 end up on 9 to 13, inside
  // the expected run of spaces, so they are blanked first.
  for (int column = 1; column <= 5; ++column) con.PokeVideo(CellOffset(con, 5, column), ' ');
  for (int column = 16; column <= 20; ++column) con.PokeVideo(CellOffset(con, 5, column), ' ');
  before = con.video_memory();
  std::string direction = "R";
  int16_t top = 5, left = 1, bottom = 5, right = 20, steps = 8;
  float pause = 0;
  MoveText(con, direction, top, left, bottom, right, steps, pause);
  EXPECT_EQ(Cells(5, 1, 20), std::string(13, ' ') + "ABCDEFG");
  ExpectUntouchedOutside(5, 1, 5, 20);
}

// A step count of zero or less, down to the lowest int16_t, moves nothing, but the call still
// clears its arguments and resets the colours.
TEST_F(MoveTest, MoveTextSidewaysWithoutStepsMovesAndWaitsNothing) {
  for (int16_t none : {0, -1, -32768}) {
    for (const char* letter : {"L", "R"}) {
      SetUpScreen(80, 25);
      std::string direction = letter;
      int16_t top = 1, left = 1, bottom = 25, right = 80, steps = none;
      float pause = 0.5f;
      MoveText(con, direction, top, left, bottom, right, steps, pause);
      EXPECT_EQ(con.video_memory(), before);
      EXPECT_EQ(recorder->Count("ClockSeconds"), 0);
      EXPECT_EQ(top | left | bottom | right | steps, 0);
      EXPECT_EQ(pause, 0.0f);
      ExpectReturned();
    }
  }
}

// Row 2 starts at byte 80 here, not at 160 as on an 80-column screen, so the row length must
// follow the console's width. The word moves from column 31 to 21, which puts W at 80 + 20 * 2 =
// 120.
TEST_F(MoveTest, FortyColumnScreenUsesEightyBytesARow) {
  SetUpScreen(40, 25);
  PutWord(2, 31, "WORD", 0x2F);
  std::string direction = "L";
  int16_t top = 2, left = 21, bottom = 2, right = 40, steps = 10;
  float pause = 0;
  MoveText(con, direction, top, left, bottom, right, steps, pause);
  EXPECT_EQ(con.video(80 + 20 * 2), 'W');
  EXPECT_EQ(con.video(80 + 23 * 2), 'D');
  EXPECT_EQ(con.video(80 + 23 * 2 + 1), 0x2F);
  ExpectUntouchedOutside(2, 21, 2, 40);
}

// ---- MoveText up and down ----

TEST_F(MoveTest, MoveTextUpRaisesTheBottomRowToTheTop) {
  SetUpScreen(80, 43);
  PutWord(41, 33, "RISINGWORD", 0x0A);
  std::string direction = "U";
  int16_t top = 1, left = 33, bottom = 41, right = 42, steps = 0;
  float pause = 0;
  MoveText(con, direction, top, left, bottom, right, steps, pause);
  ASSERT_EQ(recorder->calls.size(), 40u);
  for (const auto& call : recorder->calls) {
    EXPECT_EQ(call.ax, 0x0601);
    EXPECT_EQ(call.cx, PackRowColumn(1, 33));
    EXPECT_EQ(call.dx, PackRowColumn(41, 42));
  }
  EXPECT_EQ(Cells(1, 33, 42), "RISINGWORD");
  for (int row = 2; row <= 41; ++row) EXPECT_EQ(Cells(row, 33, 42), std::string(10, ' '));
  ExpectUntouchedOutside(1, 33, 41, 42);
  ExpectReturned();
}

// The distance is again bottom - top, 9 - 5 = 4 scrolls, although steps says 99. The marks of row
// 5 end on row 9, and the four rows above become spaces with attribute 1Eh, the high byte of bx. A
// caller who wants a certain fill colour has to set that register first.
TEST_F(MoveTest, MoveTextDownTakesItsFillFromWhateverBxHolds) {
  SetUpScreen(80, 25);
  VideoRegisters(con).bx = 0x1E00;  // never set by MoveText: the rows brought in take BH
  std::string direction = "D";
  int16_t top = 5, left = 10, bottom = 9, right = 20, steps = 99;
  float pause = 0.05f;
  MoveText(con, direction, top, left, bottom, right, steps, pause);
  ASSERT_EQ(recorder->calls.size(), 4u);
  EXPECT_EQ(recorder->calls[0].ax, 0x0701);
  EXPECT_EQ(recorder->calls[0].bx, 0x1E00);
  EXPECT_EQ(recorder->Waits(0.05f), 4);
  EXPECT_EQ(Cells(9, 10, 20), std::string(11, RowMark(5)));
  for (int row = 5; row <= 8; ++row) {
    EXPECT_EQ(Cells(row, 10, 20), std::string(11, ' '));
    EXPECT_EQ(AttrAt(con, row, 15), 0x1E);
  }
  ExpectUntouchedOutside(5, 10, 9, 20);
}

// With bottom - top at 0 there is no scroll to do, and steps of 5 does not change that.
TEST_F(MoveTest, MoveTextVerticallyOverOneRowNeitherScrollsNorWaits) {
  for (const char* letter : {"U", "D"}) {
    SetUpScreen(80, 25);
    std::string direction = letter;
    int16_t top = 7, left = 1, bottom = 7, right = 80, steps = 5;
    float pause = 0.5f;
    MoveText(con, direction, top, left, bottom, right, steps, pause);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(recorder->Count("ClockSeconds"), 0);
    EXPECT_EQ(con.video_memory(), before);
  }
}

// ---- Directions neither routine knows ----

TEST_F(MoveTest, UnknownDirectionsReturnAtOnceUntouched) {
  for (const char* letter : {"", "l", "r", "LR", " L", "X"}) {
    SCOPED_TRACE(testing::Message() << "'" << letter << "'");
    SetUpScreen(80, 25);
    std::string direction = letter;
    int16_t top = 2, left = 2, bottom = 20, right = 70, steps = 5;
    float pause = 0.5f;
    MoveText(con, direction, top, left, bottom, right, steps, pause);
    EXPECT_EQ(direction, "");
    EXPECT_EQ(top | left | bottom | right | steps, 0);
    EXPECT_EQ(pause, 0.0f);

    // MoveText has cleared the arguments, so they are filled again for SlideClear.
    direction = letter;
    top = 2, left = 2, bottom = 20, right = 70;
    pause = 0.5f;
    SlideClear(con, direction, top, left, bottom, right, pause);
    EXPECT_EQ(direction, "");
    EXPECT_EQ(top | left | bottom | right, 0);

    EXPECT_EQ(con.video_memory(), before);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(recorder->Count("ClockSeconds"), 0);
    EXPECT_EQ(recorder->Count("PokeVideo"), 0);
    ExpectReturned();
  }
}

// Row 500 would start at byte 499 * 160 = 79840, and rows -3 to -1 lie before byte 0; neither may
// wrap round onto the visible screen. The comparison covers the 4000 bytes of that screen and says
// nothing about the memory after them.
TEST_F(MoveTest, AreasBelowTheScreenStayInsideVideoMemory) {
  SetUpScreen(80, 25);
  std::string direction = "R";
  int16_t top = 500, left = 1, bottom = 502, right = 80, steps = 3;
  float pause = 0;
  MoveText(con, direction, top, left, bottom, right, steps, pause);
  for (int at = 0; at < 80 * 25 * 2; ++at) {
    ASSERT_EQ(con.video(at), before[static_cast<std::size_t>(at)]) << at;
  }
  direction = "L";
  top = -3, left = 1, bottom = -1, right = 80;
  SlideClear(con, direction, top, left, bottom, right, pause);
  for (int at = 0; at < 80 * 25 * 2; ++at) {
    ASSERT_EQ(con.video(at), before[static_cast<std::size_t>(at)]) << at;
  }
}

// Corners with no rows between them, or columns far off the screen: the steps and their
// waits stay as many as the corners say, but with no cell to touch a step costs no work.
struct ExtremeCorners {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  bool slide;  // SlideClear, else MoveText
  const char* direction;
  // The steps value goes to MoveText alone; SlideClear takes its count from the columns.
  int16_t top, left, bottom, right, steps;
  float pause;
  int waits;  // -1: not counted (no pause)
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in its messages; without
// it a case would be printed as raw bytes.
void PrintTo(const ExtremeCorners& c, std::ostream* out) {
  *out << c.name;
}

class ExtremeCornersTest : public ::testing::TestWithParam<ExtremeCorners> {};

TEST_P(ExtremeCornersTest, KeepTheirStepsAndWaitsAndFinish) {
  const ExtremeCorners& c = GetParam();
  Console con;
  con.SetScreenMode(0);
  con.SetTextSize(80, 25);
  test::FillMarks(con);
  const auto before = con.video_memory();
  OpRecorder recorder(con);
  const auto started = std::chrono::steady_clock::now();
  std::string direction = c.direction;
  int16_t top = c.top, left = c.left, bottom = c.bottom, right = c.right, steps = c.steps;
  float pause = c.pause;
  if (c.slide) {
    SlideClear(con, direction, top, left, bottom, right, pause);
  } else {
    MoveText(con, direction, top, left, bottom, right, steps, pause);
  }
  // Only a hang is caught here: the call must finish at all.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_EQ(con.video_memory(), before);
  EXPECT_EQ(recorder.Count("PokeVideo"), 0);
  // The screen width is asked for once a call, not once a step.
  EXPECT_EQ(recorder.Count("ScreenColumns"), 1);
  if (c.waits >= 0) {
    EXPECT_EQ(recorder.Waits(c.pause), c.waits);
  } else {
    EXPECT_EQ(recorder.Count("ClockSeconds"), 0);
  }
}

// In these entries bottom is less than top, so there are no rows. Even so, 32767 steps over 65536
// columns would cost about two thousand million empty turns if each column were visited. In the
// upward move bottom - top is -65535, which would wrap to 1 in 16 bits and cause a scroll, so the
// difference needs a wider type. Columns -32768 to -32469 make -32469 + 32768 + 1 = 300 steps,
// hence 300 waits.
INSTANTIATE_TEST_SUITE_P(
    Corners, ExtremeCornersTest,
    ::testing::Values(
        ExtremeCorners{"slide_32767_columns_no_rows", true, "L", 9, 1, 8, 32767, 0, 0.0f, -1},
        ExtremeCorners{"move_32767_steps_over_65536_columns_no_rows", false, "R", 5, -32768, 4,
                       32767, 32767, 0.0f, -1},
        ExtremeCorners{"move_up_from_the_bottom_corner", false, "U", 32767, 1, -32768, 80, 0, 0.0f,
                       -1},
        ExtremeCorners{"slide_with_pauses_no_rows", true, "R", 30, -32768, 2, -32469, 0, 0.05f,
                       300},
        ExtremeCorners{"move_with_pauses_no_rows", false, "L", 1, 1, 0, 32767, 200, 0.05f, 200}),
    [](const ::testing::TestParamInfo<ExtremeCorners>& info) { return info.param.name; });

}  // namespace
}  // namespace kx
