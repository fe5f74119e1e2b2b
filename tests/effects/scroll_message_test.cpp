/*
 * Checks a one-row ticker by recording the texts ScrollMessage writes and its looks at the
 * keyboard. TickerCall holds the arguments, KeyHost supplies Enter after a set number of polls,
 * and Windows turns the recorded writes into one string per step. The expected strings follow from
 * one strip of blanks, head, message and tail, along which the window moves one character per
 * step. DotRows has to run before the recorder is made, or its own writes would count as steps.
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

// Run passes the members themselves, and a finished run leaves them empty or zero, so a TickerCall
// serves for one run.
struct TickerCall {
  std::string message;
  int16_t fore = 15;
  int16_t row = 12;
  int16_t clm = 1;
  int16_t width = 80;
  float pause = 0;
  void Run(Console& con) { ScrollMessage(con, message, fore, row, clm, width, pause); }
  // Runs until the key found after `polls` looks at the keyboard.
  void RunPolls(Console& con, int polls) {
    test::KeyHost host({test::Enter()}, polls);
    con.SetHost(&host);
    Run(con);
    con.SetHost(nullptr);
  }
};

std::vector<std::string> Windows(const test::OpRecorder& recorder) {
  std::vector<std::string> shown;
  for (const test::Op* op : recorder.Named("PutText")) shown.push_back(op->args[0].s);
  return shown;
}

void DotRows(Console& con, int first, int last) {
  for (int row = first; row <= last; ++row) {
    con.LocateCursor(static_cast<int16_t>(row), 1);
    con.PutText(std::string(static_cast<std::size_t>(con.columns()), '.'));
  }
}

// The last step of a pass does not look at the keyboard, so 180 polls take 181 steps.
TEST(ScrollMessage, AcrossTheWholeScreenOnePassIs180Steps) {
  Console con;
  DotRows(con, 11, 13);
  test::OpRecorder recorder(con);
  TickerCall call;
  call.message = "Scroll your message across the whole screen.";
  call.RunPolls(con, 180);
  const auto shown = Windows(recorder);
  ASSERT_EQ(shown.size(), 181u);
  const std::string blank(80, ' ');
  // The padding is width + 80 - length + 10 = 80 + 80 - 44 + 10 = 126 blanks, so the head reaches
  // the left edge at step 127 and enters at the right edge 79 steps earlier, at step 48. The strip
  // is 126 + 7 + 44 + 3 = 180 long, one step per character. The message length cancels out, so a
  // pass takes width + 100 steps.
  for (int step = 1; step <= 47; ++step) EXPECT_EQ(shown[step - 1], blank) << "step " << step;
  EXPECT_EQ(shown[47], std::string(79, ' ') + "+");
  EXPECT_EQ(shown[126].substr(0, 54),
            "+---<] " + std::string("Scroll your message across the whole screen.") + " [>");
  EXPECT_EQ(shown[179], ">" + std::string(79, ' '));
  EXPECT_EQ(shown[180], blank);  // the next pass starts blank
  EXPECT_EQ(RowText(con, 11), std::string(80, '.'));
  EXPECT_EQ(RowText(con, 13), std::string(80, '.'));
  EXPECT_EQ(recorder.Named("PollKey").size(), 180u);
  EXPECT_EQ(call.message, "");
  EXPECT_EQ(call.fore, 0);
  EXPECT_EQ(call.row, 0);
  EXPECT_EQ(call.clm, 0);
  EXPECT_EQ(call.width, 0);
  EXPECT_EQ(call.pause, 0.0f);
  EXPECT_EQ(con.fore(), 7);
  EXPECT_EQ(con.back(), 0);
}

TEST(ScrollMessage, EachStepPlacesColoursWritesWaitsThenLooks) {
  Console con;
  test::OpRecorder recorder(con);
  TickerCall call;
  call.message = "m";
  call.row = 3, call.clm = 5, call.width = 4;
  call.fore = 9;
  call.pause = 0.01f;
  call.RunPolls(con, 2);
  const std::vector<std::string> expected = {
      "LocateCursor(3,5)", "SetColors(9,-)", "PutText(\"    \")", "Clock", "PollKey()",
      "LocateCursor(3,5)", "SetColors(9,-)", "PutText(\"    \")", "Clock", "PollKey()",
      "SetColors(7,0)"};
  EXPECT_EQ(recorder.Lines({"LocateCursor", "SetColors", "PutText", "Clock", "PollKey"}), expected);
}

TEST(ScrollMessage, ASmallWindowCoversOnlyItsColumns) {
  Console con;
  DotRows(con, 20, 20);
  con.SetColors(3, 5);
  test::OpRecorder recorder(con);
  TickerCall call;
  call.message = "Or just in a small window.";
  call.row = 20, call.clm = 70, call.width = 10;
  call.RunPolls(con, 110);
  const auto shown = Windows(recorder);
  ASSERT_EQ(shown.size(), 111u);  // 110 steps a pass
  for (int step = 1; step <= 65; ++step) EXPECT_EQ(shown[step - 1], std::string(10, ' '));
  EXPECT_EQ(shown[65], std::string(9, ' ') + "+");
  EXPECT_EQ(shown[109], ">" + std::string(9, ' '));
  EXPECT_EQ(RowText(con, 20), std::string(69, '.') + std::string(10, ' ') + ".");
  // Foreground 15 from the call joins background 5 from the SetColors above.
  EXPECT_EQ(AttrAt(con, 20, 70), 0x5F);  // only the foreground is set
}

// Presses a key while the last step of the first pass waits out its pause.
class LastStepKeyHost : public Host {
 public:
  LastStepKeyHost(const test::OpRecorder& recorder, int step) : recorder_(recorder), step_(step) {}
  void OnFrame(Console& con) override {
    // The count equals step_ from that step's write until the next one, so a frame in between
    // falls in its pause; pressed limits this to one key.
    if (!pressed && recorder_.Count("PutText") == step_) {
      pressed = true;
      con.PressKey(test::Enter());
    }
  }
  void OnIdlePoll(Console&, bool) override {
    // Ends the run if the key is not found, since the ticker would otherwise go on without end.
    if (++idle_ > 10000) throw StopRun{3, "no key"};
  }
  bool pressed = false;

 private:
  const test::OpRecorder& recorder_;
  int step_;
  int idle_ = 0;
};

TEST(ScrollMessage, AKeyDuringTheLastStepOfAPassIsFoundAfterTheNextFirstStep) {
  Console con;
  test::OpRecorder recorder(con);
  LastStepKeyHost host(recorder, 110);
  con.SetHost(&host);
  TickerCall call;
  call.message = "Or just in a small window.";
  call.row = 20, call.clm = 70, call.width = 10;
  call.pause = 0.1f;
  call.Run(con);
  con.SetHost(nullptr);
  EXPECT_TRUE(host.pressed);
  // Step 110 closes the pass without a look at the keyboard, so the key stays in the buffer until
  // step 111 has been written.
  EXPECT_EQ(Windows(recorder).size(), 111u);
  EXPECT_EQ(recorder.Named("PollKey").back()->result.s, "\r");
  EXPECT_EQ(con.keys_waiting(), 0u);
}

TEST(ScrollMessage, AnEmptyMessageStillRunsHeadAndTail) {
  Console con;
  test::OpRecorder recorder(con);
  TickerCall call;
  call.width = 20;
  // A pass at this width takes 120 steps, so 111 polls end inside the first one and there are as
  // many steps as polls.
  call.RunPolls(con, 111);
  const auto shown = Windows(recorder);
  ASSERT_EQ(shown.size(), 111u);
  EXPECT_EQ(shown[110], "+---<]  [>" + std::string(10, ' '));  // pad 110, head at 111
  EXPECT_EQ(shown[109], " +---<]  [>" + std::string(9, ' '));
}

TEST(ScrollMessage, PauseSetsThePace) {
  Console con;
  TickerCall call;
  call.message = "pace";
  call.pause = 0.1f;
  const double start = con.seconds();
  call.RunPolls(con, 20);
  // Twenty polls end well inside the 180-step pass, so they stand for twenty steps. The upper
  // limit allows each step one timer tick, about 0.055 seconds, and a small margin.
  const double per_step = (con.seconds() - start) / 20;
  EXPECT_GE(per_step, 0.1);
  EXPECT_LE(per_step, 0.1 + 1 / 18.2 + 0.01);
}

// Not clipped: a window running past the right edge starts on the next row.
TEST(ScrollMessage, AWindowPastTheRightEdgeWrapsToTheNextRow) {
  Console con;
  DotRows(con, 5, 6);
  TickerCall call;
  call.message = "x";
  call.row = 5, call.clm = 75, call.width = 10;
  call.RunPolls(con, 1);
  // The window would need columns 75 to 84. Row 5 keeps its dots even in columns 75 to 80, so the
  // text moves as a whole and is not split.
  EXPECT_EQ(RowText(con, 5), std::string(80, '.'));
  EXPECT_EQ(RowText(con, 6), std::string(10, ' ') + std::string(70, '.'));
}

TEST(ScrollMessage, AMessageLongerThanItsPaddingIsFatal) {
  Console con;
  TickerCall call;
  call.message = std::string(92, 'a');  // pad 1 + 80 - 92 + 10 = -1
  call.width = 1;
  try {
    call.RunPolls(con, 1);
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.kind(), FatalKind::kIllegalFunctionCall);
  }
  TickerCall fits;
  // The longest message that a window one column wide accepts: 1 + 80 - 91 + 10 = 0.
  fits.message = std::string(91, 'a');  // pad 0
  fits.width = 1;
  EXPECT_NO_THROW(fits.RunPolls(con, 1));
}

TEST(ScrollMessage, AWindowOffTheGridIsFatal) {
  // Each pair lies one past an edge of the 80 x 25 grid: above, below, left and right.
  for (const auto& [row, clm] : {std::pair<int16_t, int16_t>{0, 1}, {26, 1}, {5, 0}, {5, 81}}) {
    Console con;
    TickerCall call;
    call.message = "x";
    call.row = row, call.clm = clm, call.width = 5;
    EXPECT_THROW(call.RunPolls(con, 1), FatalError);
  }
}

}  // namespace
}  // namespace kx
