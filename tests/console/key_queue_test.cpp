// A console with no host plays its own queued keys and gives up on a wait for a key that can
// never come.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "console/console.h"
#include "console/keys.h"

namespace kx {
namespace {

// Polls until a key comes, as the routines that wait for one do.
std::string WaitForKey(Console& con) {
  for (;;) {
    std::string key = con.PollKey();
    if (!key.empty()) return key;
  }
}

Console WithLimit(double seconds) {
  ConsoleOptions options;
  options.idle_limit_seconds = seconds;
  return Console(options);
}

TEST(KeyQueue, KeysComeAfterTheirWaitsThenTheEmptyWaitEnds) {
  Console con;
  con.QueueKeys("Space@2 Enter x@0.5");
  const double start = con.seconds();  // after the start-up's mode set
  EXPECT_EQ(WaitForKey(con), " ");
  EXPECT_NEAR(con.seconds() - start, 2.0, 0.01);
  EXPECT_EQ(WaitForKey(con), "\r");
  EXPECT_NEAR(con.seconds() - start, 3.0, 0.01);
  con.WaitSeconds(0);  // a wait without a time limit takes the next key too
  EXPECT_NEAR(con.seconds() - start, 3.5, 0.02);
  EXPECT_EQ(con.PollKey(), "x");
  EXPECT_FALSE(con.keys_queued());
  const double began = con.seconds();
  EXPECT_THROW(WaitForKey(con), KeyWaitTimeout);
  EXPECT_NEAR(con.seconds() - began, 60.0, 0.01);
}

TEST(KeyQueue, ABadScriptIsRefusedWhole) {
  Console con;
  try {
    con.QueueKeys("Enter Nope@1");
    FAIL() << "accepted";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("Nope"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(con.keys_queued());
}

// How long the console lets a program wait, in emulated seconds from the wait's start.
struct LimitCase {
  std::string name;
  double limit;
  double expected;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class IdleLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(IdleLimit, EndsTheWaitAfterTheLimit) {
  Console con = WithLimit(GetParam().limit);
  const double start = con.seconds();
  try {
    WaitForKey(con);
    FAIL() << "no timeout";
  } catch (const KeyWaitTimeout& error) {
    EXPECT_NEAR(con.seconds() - start, GetParam().expected, 0.01);
    EXPECT_NE(std::string(error.what()).find("no host attached"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, IdleLimit,
                         ::testing::Values(LimitCase{"Default", 60, 60}, LimitCase{"Short", 5, 5},
                                           LimitCase{"AtOnce", 0, 0}),
                         [](const auto& info) { return info.param.name; });

// The wait counts only while the program keeps asking: a key it presses itself, or a long
// stretch of work without asking, starts it afresh.
TEST(IdleLimit, AKeyPressOrALongGapStartsTheWaitAfresh) {
  Console con = WithLimit(10);
  for (int i = 0; i < 3; ++i) {
    while (con.seconds() < 8.0 * (i + 1)) con.PollKey();
    con.PressKey({'k', 37, true});
    EXPECT_EQ(con.PollKey(), "k");
  }
  con.WaitSeconds(15);  // work with a time limit is not a wait for a key
  const double began = con.seconds();
  EXPECT_THROW(WaitForKey(con), KeyWaitTimeout);
  EXPECT_NEAR(con.seconds() - began, 10.0, 0.01);
}

// A host decides for itself how long a wait may last; queued keys still come first.
TEST(IdleLimit, AHostTakesOverTheWait) {
  struct LateKey : Host {
    int asked = 0;
    void OnIdlePoll(Console& con, bool) override {
      if (con.seconds() > 100) con.PressKey({'h', 35, true});
      ++asked;
    }
  } host;
  Console con = WithLimit(1);
  con.SetHost(&host);
  con.QueueKeys("q@2");
  EXPECT_EQ(WaitForKey(con), "q");
  EXPECT_EQ(WaitForKey(con), "h");
  EXPECT_GT(con.seconds(), 100);
  EXPECT_GT(host.asked, 0);
}

}  // namespace
}  // namespace kx
