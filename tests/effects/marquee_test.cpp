/*
 * Runs Marquee around rectangles of several sizes and checks the written cells, the order of the
 * console calls and how a key ends the run. A cycle is five steps; a step writes the top and
 * bottom rows from kLights and then the two sides one cell at a time. MarqueeCall holds the
 * arguments, and a host supplies the key that stops the lights. Marquee clears its arguments, so
 * anything worked out from them has to be taken before the run.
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

// Lights stand at positions 3, 7, 11 and so on, counted from 1. The text repeats every 4 cells, so
// position 5 looks like position 1.
const std::string kRun = "  *   *   *   *   *   *   *   *   *   * ";
const std::string kLights = kRun + kRun;

struct MarqueeCall {
  std::string direction = "L";
  int16_t fore = 14;
  int16_t back = 4;
  int16_t t_row = 2, l_clm = 3, b_row = 4, r_clm = 6;
  void Run(Console& con) { Marquee(con, direction, fore, back, t_row, l_clm, b_row, r_clm); }
  // Runs the given number of whole cycles: the host presses a key at the poll after them.
  // (The first idle poll is the one that finds the buffer empty.)
  void RunCycles(Console& con, int cycles) {
    // The count covers the poll that finds the buffer empty, one per cycle and the one that gets
    // the key: the third idle poll for 1 cycle.
    test::KeyHost host({test::Enter()}, cycles + 2);
    con.SetHost(&host);
    Run(con);
    // The host is local to this call, so the console must not keep pointing at it.
    con.SetHost(nullptr);
  }
  // A step moves the cursor once for each of the two rows and once for each side cell below the
  // top row: 5 * (2 + 2 * 2) = 30 for rows 2 to 4.
  int LocatesPerCycle() const { return 5 * (2 + 2 * (b_row - t_row)); }
};

TEST(Marquee, FirstStepOfEachDirection) {
  struct Case {
    std::string direction;
    std::vector<std::string> script;
  };
  // The sides cover the rows below the top one. For "L" the right side is written downwards and
  // the left upwards; "R" swaps them.
  const Case cases[] = {
      {"L",
       {"LocateCursor(2,3)", "PutText(\"  * \")", "LocateCursor(4,3)", "PutText(\"  * \")",
        "LocateCursor(3,6)", "PutText(\" \")", "LocateCursor(4,3)", "PutText(\" \")",
        "LocateCursor(4,6)", "PutText(\"*\")", "LocateCursor(3,3)", "PutText(\"*\")"}},
      {"R",
       {"LocateCursor(2,3)", "PutText(\"  * \")", "LocateCursor(4,3)", "PutText(\"  * \")",
        "LocateCursor(3,3)", "PutText(\" \")", "LocateCursor(4,6)", "PutText(\" \")",
        "LocateCursor(4,3)", "PutText(\"*\")", "LocateCursor(3,6)", "PutText(\"*\")"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    Console con;
    test::OpRecorder recorder(con);
    MarqueeCall call;
    call.direction = c.direction;
    call.RunCycles(con, 1);
    const auto script = recorder.Lines({"LocateCursor", "PutText"});
    ASSERT_EQ(script.size(), 60u);
    EXPECT_EQ(std::vector<std::string>(script.begin(), script.begin() + 12), c.script);
  }
}

// Step 2 of "L" takes the top row from position 2 (lights one cell further left) and the
// bottom row from position 4 (one cell further right); "R" the other way round.
TEST(Marquee, RowsRunInOppositeDirections) {
  struct Case {
    std::string direction;
    int top_start[5];
  };
  const Case cases[] = {{"L", {1, 2, 3, 4, 5}}, {"R", {5, 4, 3, 2, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    Console con;
    test::OpRecorder recorder(con);
    MarqueeCall call;
    call.direction = c.direction;
    call.r_clm = 12;
    call.RunCycles(con, 1);
    const auto puts = recorder.Named("PutText");
    for (int s = 0; s < 5; ++s) {
      const std::size_t first = static_cast<std::size_t>(s) * 6;  // 2 rows + 2 x 2 sides
      EXPECT_EQ(puts[first]->args[0].s, kLights.substr(c.top_start[s] - 1, 10)) << "step " << s;
      // The two starts add up to 6, so top 2 goes with bottom 4; the other 1 turns a position into
      // a string offset.
      EXPECT_EQ(puts[first + 1]->args[0].s, kLights.substr(6 - c.top_start[s] - 1, 10));
    }
  }
}

TEST(Marquee, EndsOnTheStepFivePictureAndReturnsClean) {
  Console con;
  MarqueeCall call;
  call.t_row = 5, call.l_clm = 10, call.b_row = 10, call.r_clm = 30;
  call.RunCycles(con, 2);
  EXPECT_EQ(RowText(con, 5).substr(9, 21), kLights.substr(0, 21));  // position 5 = position 1
  // The corners of the bottom row are skipped because the sides are written after it and cover
  // them.
  EXPECT_EQ(RowText(con, 10).substr(10, 19), kLights.substr(1, 19));
  // The left side mirrors the right, with 5 + 10 + 1 = 16 as the sum of paired rows. Of rows 6 to
  // 10 just row 8 is lit, as (8 + 5) % 4 = 1.
  for (int r = 6; r <= 10; ++r) {
    const char light = (r + 5) % 4 == 1 ? '*' : ' ';
    EXPECT_EQ(CharAt(con, r, 30), light) << "row " << r;
    EXPECT_EQ(CharAt(con, 16 - r, 10), light) << "row " << 16 - r;
  }
  for (int column = 10; column <= 30; ++column) EXPECT_EQ(AttrAt(con, 5, column), 0x4E);
  EXPECT_EQ(AttrAt(con, 7, 10), 0x4E);
  EXPECT_EQ(AttrAt(con, 7, 11), 0x07);  // the inside is left alone
  EXPECT_EQ(call.direction, "");
  EXPECT_EQ(call.fore, 0);
  EXPECT_EQ(call.back, 0);
  EXPECT_EQ(call.t_row, 0);
  EXPECT_EQ(call.l_clm, 0);
  EXPECT_EQ(call.b_row, 0);
  EXPECT_EQ(call.r_clm, 0);
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
}

// From position 5 only 76 characters remain: the last four cells keep earlier steps' writes.
TEST(Marquee, FullWidthRowsKeepTheirLastCellsFromEarlierSteps) {
  Console con;
  MarqueeCall call;
  call.t_row = 1, call.l_clm = 1, call.b_row = 24, call.r_clm = 80;
  call.RunCycles(con, 1);
  // Cell 77 was last written by step 4, cell 78 by step 3, 79 by step 2 and 80 by step 1. Each got
  // position 80 of the lights, a space.
  EXPECT_EQ(RowText(con, 1), kLights.substr(4) + "    ");
  EXPECT_EQ(RowText(con, 24).substr(1, 78), kLights.substr(1, 78));  // step 5 starts at 1
}

TEST(Marquee, KeysWaitingAtTheStartAreDiscarded) {
  Console con;
  for (int i = 0; i < 3; ++i) con.PressKey(test::Enter());
  test::OpRecorder recorder(con);
  MarqueeCall call;
  const int per_cycle = call.LocatesPerCycle();
  call.RunCycles(con, 1);
  EXPECT_EQ(recorder.Named("LocateCursor").size(), static_cast<std::size_t>(per_cycle));
  EXPECT_EQ(con.keys_waiting(), 0u);
}

// Presses one key once the lights have run for a while, and notes when.
class LateKeyHost : public Host {
 public:
  explicit LateKeyHost(double at) : at_(at) {}
  void OnFrame(Console& con) override {
    // A negative pressed_at means no key yet, so the key goes in once.
    if (pressed_at < 0 && con.seconds() >= at_) {
      pressed_at = con.seconds();
      con.PressKey(test::Enter());
    }
  }
  void OnIdlePoll(Console&, bool) override {
    // Stops a run that would otherwise go on for ever if the key had no effect.
    if (++idle_ > 1000000) throw StopRun{3, "no key"};
  }
  double pressed_at = -1;

 private:
  double at_;
  int idle_ = 0;
};

TEST(Marquee, AKeyPressedDuringACycleEndsItOnlyAfterThatCycle) {
  Console con;
  con.SetTextSize(80, 43);
  test::OpRecorder recorder(con);
  LateKeyHost host(con.seconds() + 0.3);
  con.SetHost(&host);
  MarqueeCall call;
  call.t_row = 1, call.l_clm = 1, call.b_row = 43, call.r_clm = 80;
  const int per_cycle = call.LocatesPerCycle();
  call.Run(con);
  con.SetHost(nullptr);
  const auto polls = recorder.Named("PollKey");
  ASSERT_GE(polls.size(), 3u);
  const test::Op& last = *polls.back();
  const test::Op& before = *polls[polls.size() - 2];
  EXPECT_EQ(last.result.s, "\r");
  EXPECT_EQ(before.result.s, "");
  EXPECT_GT(host.pressed_at, before.seconds);
  EXPECT_LT(host.pressed_at, last.seconds);
  // Address order stands for recording order here. Between the last empty poll and the one that
  // got the key lies a whole cycle, 5 * (2 + 2 * 42) = 430 cursor moves, although the key came
  // partway.
  int locates = 0;
  for (const test::Op& op : recorder.ops) {
    if (&op > &before && &op < &last && op.name == "LocateCursor") ++locates;
  }
  EXPECT_EQ(locates, per_cycle);
}

// Around the whole 80 x 43 screen the lights must still look like motion, not a flicker
// or a crawl; the bottom-right cell is written without scrolling.
TEST(Marquee, RunsAroundTheWholeLargeScreenAtAWatchableRate) {
  Console con;
  con.SetTextSize(80, 43);
  con.LocateCursor(2, 2);
  con.PutText("inside");
  con.LocateCursor(42, 2);
  con.PutText("bottom");
  MarqueeCall call;
  call.t_row = 1, call.l_clm = 1, call.b_row = 43, call.r_clm = 80;
  const double start = con.seconds();
  call.RunCycles(con, 6);
  // 6 cycles of 5 steps are 30 steps, so the limits allow between 0.75 and 2 seconds.
  const double steps_per_second = 30 / (con.seconds() - start);
  EXPECT_GE(steps_per_second, 15);
  EXPECT_LE(steps_per_second, 40);
  EXPECT_EQ(RowText(con, 2).substr(1, 6), "inside");
  EXPECT_EQ(RowText(con, 42).substr(1, 6), "bottom");
  EXPECT_EQ(CharAt(con, 43, 80), (43 + 5) % 4 == 1 ? '*' : ' ');
}

TEST(Marquee, UnknownDirectionFailsOnTheSidesOrJustWaits) {
  {
    SCOPED_TRACE("two rows: column 0");
    Console con;
    MarqueeCall call;
    call.direction = "l";
    // If the direction were accepted, the key would end the run after one cycle and ADD_FAILURE
    // would report it.
    test::KeyHost host({test::Enter()}, 3);
    con.SetHost(&host);
    try {
      call.Run(con);
      ADD_FAILURE() << "no fatal error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.kind(), FatalKind::kIllegalFunctionCall);
    }
  }
  {
    SCOPED_TRACE("one row: nothing drawn");
    Console con;
    test::OpRecorder recorder(con);
    MarqueeCall call;
    call.direction = "X";
    // With top and bottom equal the sides have no cells, so the bad column is not reached.
    call.b_row = call.t_row;
    call.RunCycles(con, 3);
    EXPECT_TRUE(recorder.Named("LocateCursor").empty());
    EXPECT_EQ(recorder.Named("PollKey").size(), 5u);  // the empty buffer, three cycles, the key
    EXPECT_EQ(con.fore(), 7);
  }
}

TEST(Marquee, ARectangleOffTheGridIsFatal) {
  struct Case {
    int16_t t_row, l_clm, b_row, r_clm;
  };
  // Each case puts one edge off the 80 x 25 grid: row 0, row 26, column 81, column 0.
  const Case cases[] = {{0, 1, 5, 10}, {1, 1, 26, 10}, {1, 1, 5, 81}, {1, 0, 5, 10}};
  for (const Case& c : cases) {
    Console con;
    MarqueeCall call;
    call.t_row = c.t_row, call.l_clm = c.l_clm, call.b_row = c.b_row, call.r_clm = c.r_clm;
    test::KeyHost host({test::Enter()}, 3);
    con.SetHost(&host);
    EXPECT_THROW(call.Run(con), FatalError);
  }
}

}  // namespace
}  // namespace kx
