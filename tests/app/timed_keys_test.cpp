// Keys pressed at moments of emulated time, from the command line: a key during a pause ends
// it, a key during a Delay does not, and the key then waits for whoever reads the keyboard.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/process.h"
#include "support/trace_lines.h"

namespace kx {
namespace {

using test::RunDemo;
using test::TempDir;

using Op = test::TraceOp;

// The moment of the last WaitSeconds.
double LastPause(const std::vector<Op>& ops) {
  double t = -1;
  for (const Op& op : ops) {
    if (op.op == "WaitSeconds") t = op.t;
  }
  return t;
}

// The first operation named op after the WaitSeconds at the moment pause.
const Op* FirstAfterPause(const std::vector<Op>& ops, double pause, const std::string& op) {
  std::size_t i = 0;
  while (i < ops.size() && !(ops[i].op == "WaitSeconds" && ops[i].t == pause)) ++i;
  for (++i; i < ops.size(); ++i) {
    if (ops[i].op == op) return &ops[i];
  }
  return nullptr;
}

// A slow machine keeps the traces short: a poll costs 2 ms of emulated time.
test::ProcessResult RunScene(int scene, const std::string& keys, const std::string& trace) {
  return RunDemo({"--frontend", "headless", "--scene", std::to_string(scene), "--speed", "0.02",
                  "--clock", "10:00:00", "--keys", keys, "--trace", trace, "--trace-ops",
                  "WaitSeconds,CallVideoBios,PollKey"});
}

enum class During { kPause, kDelay };

struct TimedCase {
  const char* name;
  int scene;
  During during;   // the last WaitSeconds of the scene, or the Delay after it
  int stop_scene;  // where the run then waits in vain for a key
};

void PrintTo(const TimedCase& c, std::ostream* out) {
  *out << c.name;
}

class KeyAtAMoment : public ::testing::TestWithParam<TimedCase> {};

TEST_P(KeyAtAMoment, EndsPausesButNoDelayAndWaitsToBeRead) {
  const TimedCase& c = GetParam();
  const TempDir dir("timed");
  // Without a key the scene waits for ever at its end: that run tells when things happen.
  const auto plain = RunScene(c.scene, "", dir / "plain.jsonl");
  ASSERT_EQ(plain.exit_code, 3) << plain.err;
  const auto plain_ops = test::ReadTraceOps(dir / "plain.jsonl");
  const double pause = LastPause(plain_ops);
  ASSERT_GT(pause, 0);
  const Op* plain_poll = FirstAfterPause(plain_ops, pause, "PollKey");
  ASSERT_NE(plain_poll, nullptr);
  EXPECT_GT(plain_poll->t, pause + 0.98);  // WaitSeconds 1 lasts 18 ticks
  const Op* delay_end = FirstAfterPause(plain_ops, pause, "CallVideoBios");
  double key_at = pause + 0.5;
  if (c.during == During::kDelay) {
    ASSERT_NE(delay_end, nullptr);
    key_at = delay_end->t - 0.25;  // the Delay of 0.5 s ends just before this call
  }
  char keys[64];
  std::snprintf(keys, sizeof keys, "Space@=%.4f", key_at);
  const auto keyed = RunScene(c.scene, keys, dir / "keyed.jsonl");
  EXPECT_EQ(keyed.exit_code, 3) << keyed.err;
  EXPECT_NE(keyed.err.find("(scene " + std::to_string(c.stop_scene) + ")"), std::string::npos)
      << keyed.err;
  const auto keyed_ops = test::ReadTraceOps(dir / "keyed.jsonl");
  const Op* poll = FirstAfterPause(keyed_ops, pause, "PollKey");
  ASSERT_NE(poll, nullptr);
  // Whoever reads the keyboard next gets the key at its first look.
  EXPECT_EQ(poll->result, " ");
  if (c.during == During::kPause) {
    EXPECT_GT(poll->t, key_at);
    EXPECT_LT(poll->t, key_at + 0.05);
  } else {
    const Op* keyed_delay_end = FirstAfterPause(keyed_ops, pause, "CallVideoBios");
    ASSERT_NE(keyed_delay_end, nullptr);
    EXPECT_DOUBLE_EQ(keyed_delay_end->t, delay_end->t);
    EXPECT_DOUBLE_EQ(poll->t, plain_poll->t);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyAtAMoment,
    ::testing::Values(
        // Marquee first throws away the keys already waiting, then waits for a new one.
        TimedCase{"pause_before_the_title_marquee", 1, During::kPause, 1},
        // The key waiting when the WaitForKey after box 7 begins ends that wait at once.
        TimedCase{"pause_after_the_seventh_box", 12, During::kPause, 14},
        TimedCase{"delay_of_the_routine_list", 16, During::kDelay, 17}),
    [](const ::testing::TestParamInfo<TimedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kx
