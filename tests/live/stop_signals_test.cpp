// The stop signals: what a live view finds after one comes, and what is left once the last
// guard goes.
#include <signal.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/console.h"
#include "live/stop_signals.h"

namespace kx {
namespace {

// The handler in place for a signal.
void (*HandlerOf(int signal))(int) {
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
  *out << c.name;
}

class StopSignalsTest : public testing::TestWithParam<SignalCase> {};

// Each signal, however often it comes, leaves one request naming it and does not end the
// process; the request ends the run as a break does.
TEST_P(StopSignalsTest, LeaveARequestThatEndsTheRunLikeABreak) {
  const SignalCase c = GetParam();
  const StopSignals guard;
  EXPECT_EQ(StopSignals::Requested(), 0);
  EXPECT_NO_THROW(StopIfSignalled());
  ASSERT_EQ(::raise(c.signal), 0);
  ASSERT_EQ(::raise(c.signal), 0);
  ASSERT_EQ(::raise(SIGTERM), 0);  // a later, different signal keeps the first one's name
  EXPECT_EQ(StopSignals::Requested(), c.signal);
  std::optional<StopRun> stop;
  try {
    StopIfSignalled();
  } catch (const StopRun& s) {
    stop = s;
  }
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->exit_code, 130);
  EXPECT_EQ(stop->message, std::string("stopped by ") + c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StopSignalsTest,
    testing::Values(SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGTERM", SIGTERM},
                    SignalCase{"SIGHUP", SIGHUP}, SignalCase{"SIGQUIT", SIGQUIT}),
    [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// Guards nest: an inner one going leaves the handlers and the request; the last one puts
// back the handlers found before the first and forgets the request.
TEST(StopSignals, TheLastGuardPutsBackWhatWasThere) {
  const auto before = HandlerOf(SIGHUP);
  {
    const StopSignals outer;
    const auto installed = HandlerOf(SIGHUP);
    EXPECT_NE(installed, before);
    {
      const StopSignals inner;
      ASSERT_EQ(::raise(SIGHUP), 0);
    }
    EXPECT_EQ(HandlerOf(SIGHUP), installed);
    EXPECT_EQ(StopSignals::Requested(), SIGHUP);
  }
  EXPECT_EQ(HandlerOf(SIGHUP), before);
  EXPECT_EQ(StopSignals::Requested(), 0);
  const StopSignals again;
  EXPECT_EQ(StopSignals::Requested(), 0);
}

}  // namespace
}  // namespace kx
