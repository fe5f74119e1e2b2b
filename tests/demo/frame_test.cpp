#include <gtest/gtest.h>

#include "demo/demo.h"
#include "support/machine.h"

namespace kx {
namespace {

using test::RowText;

std::string Trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

TEST(FatalError, ReportEndsTheProgramWithExitCode255AfterAKey) {
  Console con;
  // The key comes at the second unanswered poll: the first one ends the discarding of keys.
  test::KeyHost host({{'x', 0, true}}, 2);
  con.SetHost(&host);
  con.SetScreenMode(0);
  con.SetTextSize(80, 25);
  con.ClearScreen();
  con.LocateCursor(1, 1);
  con.PutText("before");
  std::string message;
  const int code = RunProgram(
      con,
      [&con] {
        con.PressKey({'a', 0, true});  // waiting before the report: discarded
        con.LocateCursor(0, 1);
      },
      &message);
  EXPECT_EQ(code, 255);
  EXPECT_EQ(message, "Illegal function call: LocateCursor row 0 (rows 1 to 25)");
  EXPECT_EQ(Trimmed(RowText(con, 1)), "before");
  const std::string report = Trimmed(RowText(con, 2));
  EXPECT_EQ(report.rfind("Illegal function call in module KXEFDEMO at address ", 0), 0u) << report;
  ASSERT_EQ(report.size(), 52u + 9u);
  EXPECT_EQ(report[56], ':');
  EXPECT_EQ(Trimmed(RowText(con, 3)), "");
  EXPECT_EQ(Trimmed(RowText(con, 4)), "Hit any key to return to system");
  EXPECT_EQ(con.cursor_row(), 5);  // the key ends the report with a line break
  EXPECT_EQ(host.delivered(), 1u);
  EXPECT_EQ(con.keys_waiting(), 0u);
}

TEST(FatalError, SubscriptOutOfRangeHasItsOwnMessage) {
  Console con;
  test::KeyHost host({{'x', 0, true}});
  con.SetHost(&host);
  BasicArray<int16_t> array(0, 10);
  EXPECT_EQ(RunProgram(con, [&array] { array[11] = 1; }), 255);
  EXPECT_EQ(RowText(con, 2).rfind("Subscript out of range in module ", 0), 0u);
}

TEST(FatalError, WithNoKeyLeftForTheReportTheRunStillEndsAsAFatalError) {
  Console con;
  test::KeyHost host({});
  con.SetHost(&host);
  EXPECT_EQ(RunProgram(con, [&con] { con.SetColors(40); }), 255);
}

TEST(StopRun, EndsTheProgramWithTheHostsExitCode) {
  Console con;
  std::string message;
  EXPECT_EQ(RunProgram(con, [] { throw StopRun{130, "broken off"}; }, &message), 130);
  EXPECT_EQ(message, "broken off");
}

TEST(Demo, WaitForKeyDiscardsTheKey) {
  Console con;
  test::KeyHost host({{'k', 0, true}}, 5);
  con.SetHost(&host);
  Demo demo(con);
  demo.WaitForKey();
  EXPECT_EQ(host.delivered(), 1u);
  EXPECT_EQ(con.PollKey(), "");
}

}  // namespace
}  // namespace kx
