#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

// The report's address names the scene the error came in: segment 1000 plus 100 a scene.
TEST(FatalError, ReportAddressNamesTheScene) {
  struct Case {
    int scene;
    const char* segment;
  };
  for (const Case c : {Case{0, "1000:"}, Case{7, "1700:"}, Case{19, "2300:"}}) {
    SCOPED_TRACE(c.scene);
    Console con;
    con.QueueKeys("x");
    ShowFatalReport(con, FatalError(FatalKind::kIllegalFunctionCall, "test"), c.scene);
    const std::string report = Trimmed(RowText(con, 2));
    ASSERT_GE(report.size(), 9u);
    EXPECT_EQ(report.substr(report.size() - 9, 5), c.segment) << report;
  }
}

// Hears every scene begin, with what the machine had done by then.
class SceneLog : public SceneWatcher {
 public:
  void OnScene(Console& con, int scene) override {
    scenes.push_back(scene);
    moments.push_back(con.now());
  }
  std::vector<int> scenes;
  std::vector<int64_t> moments;
};

// An error that comes in a scene of the demonstration is reported at that scene's address.
class FailingAtScene : public SceneWatcher {
 public:
  void OnScene(Console&, int scene) override {
    if (scene == 5) IllegalFunctionCall("at scene 5");
  }
};

// Keeps the line of the report that tells the address, whatever the screen mode.
class ReportLine : public Tracer {
 public:
  bool Wants(std::string_view op) const override { return op == "PutLine"; }
  void Record(double, std::string_view, const std::vector<TraceValue>& args,
              const TraceValue&) override {
    if (args[0].s.find(" at address ") != std::string::npos) report = args[0].s;
  }
  std::string report;
};

TEST(FatalError, InTheDemonstrationIsReportedAtItsScene) {
  Console con;
  std::string keys;
  for (const std::string& scene : AutoplayScript()) keys += scene + " ";
  con.QueueKeys(keys);
  FailingAtScene watcher;
  ReportLine lines;
  con.SetTracer(&lines);
  std::string message;
  EXPECT_EQ(RunDemonstration(con, &message, &watcher), 255);
  EXPECT_EQ(message, "Illegal function call: at scene 5");
  ASSERT_GE(lines.report.size(), 9u);
  const std::string& report = lines.report;
  EXPECT_EQ(report.substr(report.size() - 9, 5), "1500:") << report;
}

TEST(Demo, ItsWatcherHearsEachSceneInOrderAndTheEnd) {
  std::vector<int> expected;
  for (int scene = 1; scene <= kSceneCount; ++scene) expected.push_back(scene);
  expected.push_back(0);
  Console con;
  std::string keys;
  for (const std::string& scene : AutoplayScript()) keys += scene + " ";
  con.QueueKeys(keys);
  SceneLog log;
  std::string message;
  EXPECT_EQ(RunDemonstration(con, &message, &log), 0) << message;
  EXPECT_EQ(log.scenes, expected);
  for (std::size_t i = 1; i < log.moments.size(); ++i) {
    EXPECT_GT(log.moments[i], log.moments[i - 1]) << "scene " << log.scenes[i];
  }
  // Without a watcher the same run plays the same; a scene played alone is heard alone.
  Console alone;
  alone.QueueKeys(keys);
  EXPECT_EQ(RunDemonstration(alone), 0);
  EXPECT_EQ(alone.now(), con.now());
  SceneLog one;
  Console single;
  single.QueueKeys(AutoplayScript()[0]);
  Demo demo(single, &one);
  EXPECT_EQ(demo.scene(), 0);
  demo.PlayScene(1);
  EXPECT_EQ(demo.scene(), 1);
  EXPECT_EQ(one.scenes, std::vector<int>{1});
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
