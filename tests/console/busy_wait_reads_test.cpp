// A program that waits by reading the clock or polling the keyboard again and again sees the
// same moments, frames and keys whether the console charges such a run of reads at once or
// one read at a time, as it does for a tracer that wants the reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

namespace kx {
namespace {

// Wants every operation and keeps none, so that every read is made on its own.
class EveryRead : public Tracer {
 public:
  void Record(double, std::string_view op, const std::vector<TraceValue>&,
              const TraceValue&) override {
    if (op == "ClockSeconds" || op == "PollKey") ++reads;
  }
  int64_t reads = 0;
};

// Presses keys at frames, and on an unanswered poll once a moment has come (telling the
// console so when it is asked). Notes the moment of every frame and every poll it hears of.
class WaitHost : public Host {
 public:
  WaitHost(std::vector<double> frame_keys, std::vector<double> poll_keys, bool tells)
      : tells_(tells) {
    for (const double s : frame_keys) frame_keys_.push_back(UnitsFromSeconds(s));
    for (const double s : poll_keys) poll_keys_.push_back(UnitsFromSeconds(s));
  }
  void OnFrame(Console& con) override {
    frames.push_back(con.now());
    if (next_frame_key_ < frame_keys_.size() && con.now() >= frame_keys_[next_frame_key_]) {
      ++next_frame_key_;
      con.PressKey({'f', 0, true});
    }
  }
  void OnIdlePoll(Console& con, bool) override {
    ++polls_heard;
    if (next_poll_key_ < poll_keys_.size() && con.now() >= poll_keys_[next_poll_key_]) {
      ++next_poll_key_;
      con.PressKey({'p', 0, true});
    }
  }
  int64_t IdleQuietUntil(const Console& con) override {
    if (!tells_) return Host::IdleQuietUntil(con);
    return next_poll_key_ < poll_keys_.size() ? poll_keys_[next_poll_key_] : Console::kNever;
  }
  std::vector<int64_t> frames;
  int64_t polls_heard = 0;

 private:
  bool tells_;
  std::vector<int64_t> frame_keys_, poll_keys_;
  std::size_t next_frame_key_ = 0, next_poll_key_ = 0;
};

// What a run of waits showed the program: the moment each wait ended and what it found.
struct Seen {
  std::vector<int64_t> moments;
  std::vector<std::string> found;
  std::vector<int64_t> frames;
  int64_t polls_heard = 0;
  int64_t loop_reads = 0;
  int64_t traced_reads = 0;
};

using Program = std::function<void(Console&, Seen&)>;

// Reads the clock until it shows a later time than at the start by `seconds`.
void ClockWait(Console& con, Seen& seen, float seconds) {
  const float start = con.ClockSeconds();
  ++seen.loop_reads;
  for (;;) {
    const float now = con.ClockSeconds();
    ++seen.loop_reads;
    if (now > start + seconds || now < start) break;
  }
  seen.moments.push_back(con.now());
}

// The wait across midnight reads in two places, each with its own test.
void MidnightWait(Console& con, Seen& seen, float target) {
  const float start = con.ClockSeconds();
  ++seen.loop_reads;
  for (;;) {
    ++seen.loop_reads;
    if (con.ClockSeconds() >= start) continue;
    ++seen.loop_reads;
    if (con.ClockSeconds() > target) break;
  }
  seen.moments.push_back(con.now());
}

void KeyWait(Console& con, Seen& seen) {
  std::string key;
  while (key.empty()) {
    key = con.PollKey();
    ++seen.loop_reads;
  }
  seen.found.push_back(key);
  seen.moments.push_back(con.now());
}

// The keys come at these moments times `keys_at`.
Seen Play(double factor, double clock, double keys_at, bool traced, bool tells,
          const Program& program) {
  ConsoleOptions options;
  options.speed = Speed{factor, false};
  options.start_clock = clock;
  Console con(options);
  WaitHost host({0.5 * keys_at, 3.0 * keys_at},
                {1.25 * keys_at, 2.0 * keys_at, 2.0 * keys_at + 0.0001}, tells);
  con.SetHost(&host);
  EveryRead tracer;
  if (traced) con.SetTracer(&tracer);
  Seen seen;
  program(con, seen);
  // Whatever fraction of a unit the reads left shows in the moments of many more charges.
  for (int i = 0; i < 5000; ++i) {
    con.RandomUnit();
    seen.moments.push_back(con.now());
  }
  seen.frames = host.frames;
  seen.polls_heard = host.polls_heard;
  seen.traced_reads = tracer.reads;
  return seen;
}

struct Case {
  const char* name;
  double factor;
  double clock;
  Program program;
  // A fast machine makes a hundred times the reads of a slow one a second, each one traced:
  // its keys come sooner, with as many timer ticks and frames between them as the waits need.
  double keys_at = 1;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name << " at " << c.factor;
}

class BusyWaitReads : public ::testing::TestWithParam<Case> {};

TEST_P(BusyWaitReads, SeeTheSameWhetherChargedAtOnceOrOneByOne) {
  const Case& c = GetParam();
  for (const bool tells : {true, false}) {
    const Seen alone = Play(c.factor, c.clock, c.keys_at, true, tells, c.program);
    const Seen at_once = Play(c.factor, c.clock, c.keys_at, false, tells, c.program);
    EXPECT_EQ(at_once.moments, alone.moments) << "host tells: " << tells;
    EXPECT_EQ(at_once.found, alone.found);
    EXPECT_EQ(at_once.frames, alone.frames);
    // A traced read is every read the program made.
    EXPECT_EQ(alone.traced_reads, alone.loop_reads);
    // Unseen polls are only those the host has said it need not hear.
    if (!tells) {
      EXPECT_EQ(at_once.polls_heard, alone.polls_heard);
    } else if (!alone.found.empty()) {
      EXPECT_LT(at_once.polls_heard, alone.polls_heard);
    }
    EXPECT_LE(at_once.loop_reads, alone.loop_reads);
  }
}

const Program kClockWaits = [](Console& con, Seen& seen) {
  for (const float seconds : {0.0f, 0.01f, 0.06f, 0.5f, 1.0f, 0.2f}) ClockWait(con, seen, seconds);
};
const Program kKeyWaits = [](Console& con, Seen& seen) {
  for (int i = 0; i < 5; ++i) KeyWait(con, seen);
};
const Program kMixed = [](Console& con, Seen& seen) {
  KeyWait(con, seen);
  ClockWait(con, seen, 0.3f);
  con.PutText("x");
  KeyWait(con, seen);
  ClockWait(con, seen, 0.05f);
  ClockWait(con, seen, 0.05f);
  KeyWait(con, seen);
};
// From a little before midnight: a wait that ends on either side of it, then a few ticks more.
Program AcrossMidnight(float target) {
  return [target](Console& con, Seen& seen) {
    MidnightWait(con, seen, target);
    ClockWait(con, seen, 0.05f);
    ClockWait(con, seen, 0.1f);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Waits, BusyWaitReads,
    ::testing::Values(Case{"clock waits", 1, 43200, kClockWaits},
                      Case{"clock waits", 0.25, 43200, kClockWaits},
                      Case{"clock waits", 100, 43200, kClockWaits},
                      Case{"clock waits", 63, 43200, kClockWaits},
                      Case{"key waits", 1, 43200, kKeyWaits},
                      Case{"key waits", 100, 43200, kKeyWaits, 0.2},
                      Case{"key waits", 3, 43200, kKeyWaits},
                      Case{"mixed", 1, 43200, kMixed},
                      Case{"mixed", 100, 43200, kMixed, 0.2},
                      Case{"across midnight", 1, 86399.6, AcrossMidnight(0)},
                      Case{"across midnight", 1, 86399.6, AcrossMidnight(0.05f)},
                      Case{"across midnight", 100, 86399.6, AcrossMidnight(0.05f)},
                      Case{"across midnight", 100, 86399.6, AcrossMidnight(0.17f)},
                      Case{"across midnight", 0.25, 86399.6, AcrossMidnight(0.1f)}));

}  // namespace
}  // namespace kx
