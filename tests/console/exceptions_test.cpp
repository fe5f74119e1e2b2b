// Whatever the console throws reaches a program's ordinary catch of std::exception, with
// what() telling why.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include "console/console.h"

namespace kx {
namespace {

// A host that ends the run as a live view does when Ctrl+C is pressed.
class BreakingHost : public Host {
 public:
  void OnFrame(Console&) override { throw StopRun{130, "broken off with Ctrl+C"}; }
};

TEST(Exceptions, EveryOneIsAStdExceptionWithItsMessage) {
  struct Case {
    std::string name;
    std::function<void(Console&)> run;
    std::string what;
  };
  BreakingHost breaking;
  const std::vector<Case> cases = {
      {"a break", [&breaking](Console& con) {
         con.SetHost(&breaking);
         con.WaitSeconds(1);
       },
       "broken off with Ctrl+C"},
      {"a refused value", [](Console& con) { con.SetColors(40); },
       "Illegal function call: SetColors foreground 40 (0 to 31)"},
      {"a key wait with no key to come", [](Console& con) {
         for (;;) con.PollKey();
       },
       "waited"},
      {"a bad key script", [](Console& con) { con.QueueKeys("Enter Foo"); }, "Foo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleOptions options;
    options.idle_limit_seconds = 0;
    Console con(options);
    try {
      c.run(con);
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.what), std::string::npos) << error.what();
    }
  }
}

// The machine's own handlers still tell a break from a refusal.
TEST(Exceptions, AStopStaysAStopWithItsCode) {
  Console con;
  BreakingHost breaking;
  con.SetHost(&breaking);
  try {
    con.WaitSeconds(1);
    ADD_FAILURE() << "nothing thrown";
  } catch (const StopRun& stop) {
    EXPECT_EQ(stop.exit_code, 130);
    EXPECT_EQ(stop.message, "broken off with Ctrl+C");
  }
}

}  // namespace
}  // namespace kx
