// The frame loop: what it does between two frames of a program, for any view, and headless.
// The view here is a script of what a user does, frame by frame; the real views are played
// in tmux and under Xvfb by the program tests.
#include "live/frame_loop.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "effects/options.h"
#include "live/stop_signals.h"
#include "sound/speaker_output.h"

namespace kx {
namespace {

PcKey Letter(char c) {
  return {.ascii = static_cast<uint8_t>(c), .scan = 0x10};
}

ViewInput Key(char c) {
  return {.kind = ViewInput::Kind::kKey, .key = Letter(c)};
}

ViewInput Of(ViewInput::Kind kind) {
  return {.kind = kind};
}

// A user's doings, each handed to the loop at the first wait at or after its frame (counted
// from the first frame the view sees as 0), one a wait, so that a loop standing still at a
// frame gets them one by one.
struct Act {
  int64_t frame;
  ViewInput input;
};

class ScriptedView : public FrameView {
 public:
  ScriptedView(const Console& con, std::vector<Act> script)
      : con_(con), script_(std::move(script)) {}

  std::string InitialTitle() const override { return "scripted"; }
  SpeakerOutput& speaker() override { return speaker_; }  // never opened: silent

  void Wait(int timeout_ms, std::vector<ViewInput>& inputs) override {
    if (waits++ == 0) origin_ = con_.frame_count();
    if (timeout_ms > 0) ++sleeps;
    if (next_ < script_.size() && script_[next_].frame <= con_.frame_count() - origin_) {
      inputs.push_back(script_[next_++].input);
      return;
    }
    // Like a real view, the wait ends early when the user does something: here, soon.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeout_ms, 5)));
  }

  bool Draw(const Console& con, bool afresh, const ViewChrome& chrome) override {
    draw_frames.push_back(con.frame_count());
    if (afresh) afresh_frames.push_back(con.frame_count());
    captions.push_back(chrome.Caption());
    return draws_too_small-- <= 0;
  }

  void ShowChrome(const Console&, const ViewChrome& chrome) override {
    captions.push_back(chrome.Caption());
  }

  int64_t origin() const { return origin_; }

  int draws_too_small = 0;  // the first this many draws find the view too small
  int waits = 0;
  int sleeps = 0;
  std::vector<int64_t> draw_frames;
  std::vector<int64_t> afresh_frames;
  std::vector<std::string> captions;

 private:
  const Console& con_;
  std::vector<Act> script_;
  std::size_t next_ = 0;
  int64_t origin_ = 0;
  SpeakerOutput speaker_;
};

// The letters the program finds, up to a 'b' or two emulated seconds.
std::string CollectKeys(Console& con) {
  std::string got;
  while (con.seconds() < 2) {
    const std::string key = con.PollKey();
    got += key;
    if (key == "b") break;
  }
  return got;
}

bool Seen(const std::vector<std::string>& captions, const std::string& caption) {
  return std::find(captions.begin(), captions.end(), caption) != captions.end();
}

struct KeyCase {
  const char* name;
  std::vector<Act> script;
  int draws_too_small;
  std::string found;  // what the program finds
  bool paused;        // the view was told of a pause
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class FrameLoopKeys : public testing::TestWithParam<KeyCase> {};

// A key reaches the machine unless the machine is frozen; the key that ends a pause does
// nothing else, nor does what came with it, and while frozen no emulated time passes.
TEST_P(FrameLoopKeys, ReachTheMachineOnlyWhenItIsShownAndGoing) {
  const KeyCase& c = GetParam();
  Console con;
  ScriptedView view(con, c.script);
  view.draws_too_small = c.draws_too_small;
  FrameLoop loop(con, &view);
  std::string found;
  loop.Run([&](Console& run) { found = CollectKeys(run); });
  EXPECT_EQ(found, c.found);
  EXPECT_EQ(Seen(view.captions, "scripted (paused)"), c.paused);
  EXPECT_TRUE(view.captions.empty() || view.captions.back() == "scripted");
  // A frozen machine is drawn again and again at the same frame.
  const std::vector<int64_t>& frames = view.draw_frames;
  std::vector<int64_t> distinct = frames;
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_EQ(frames.size() > distinct.size(), c.paused || c.draws_too_small > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameLoopKeys,
    testing::Values(
        KeyCase{"a_key", {{1, Key('a')}, {3, Key('b')}}, 0, "ab", false},
        KeyCase{"ended_pause",
                {{3, Of(ViewInput::Kind::kPause)}, {3, Key('x')}, {4, Key('b')}},
                0,
                "b",
                true},
        KeyCase{"pause_again",
                {{3, Of(ViewInput::Kind::kPause)}, {3, Of(ViewInput::Kind::kPause)}, {4, Key('b')}},
                0,
                "b",
                true},
        KeyCase{"modifier_in_pause",
                {{3, Of(ViewInput::Kind::kPause)},
                 {3, {.kind = ViewInput::Kind::kKey, .key = PcKey{0, 0, false}, .modifier = true}},
                 {3, Key('x')},
                 {4, Key('b')}},
                0,
                "b",
                true},
        // The first input comes before the first draw, and so finds the view not yet small.
        KeyCase{"too_small",
                {{0, {.kind = ViewInput::Kind::kKey, .modifier = true}},
                 {0, Key('x')},
                 {0, Key('y')},
                 {1, Key('b')}},
                3,
                "b",
                false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// A break ends the run as a host's StopRun did: thrown from the program's frame, its
// destructors run, whether it catches it or not.
TEST(FrameLoop, ABreakIsThrownFromTheProgramsFrame) {
  for (const bool caught : {true, false}) {
    SCOPED_TRACE(caught ? "caught" : "not caught");
    Console con;
    ScriptedView view(con, {{5, {.kind = ViewInput::Kind::kStop, .why = "broken off"}}});
    FrameLoop loop(con, &view);
    bool unwound = false;
    int64_t stopped_at = -1;
    const auto program = [&](Console& run) {
      struct Guard {
        bool& unwound;
        ~Guard() { unwound = true; }
      } guard{unwound};
      try {
        run.WaitSeconds(2);
      } catch (const StopRun& stop) {
        EXPECT_EQ(stop.exit_code, 130);
        EXPECT_EQ(stop.message, "broken off");
        stopped_at = run.frame_count();
        if (!caught) throw;
      }
    };
    if (caught) {
      loop.Run(program);
    } else {
      EXPECT_THROW(loop.Run(program), StopRun);
    }
    EXPECT_TRUE(unwound);
    EXPECT_EQ(stopped_at, view.origin() + 5);
    EXPECT_EQ(con.host(), nullptr);
  }
}

// Fast-forward: frames pass undrawn, unobserved and unpaced; the view still hears its input
// now and then, a break but no keys; the first frame after is drawn afresh.
TEST(FrameLoop, FastForwardPassesFramesUnseen) {
  Console con;
  ScriptedView view(con, {{2, Key('a')}});
  FrameLoop loop(con, &view);
  int observed = 0;
  loop.SetFrameObserver([&](const Console&) { ++observed; });
  int64_t back_at = 0;
  std::size_t keys = 1;
  int waits_unseen = 0;
  loop.Run([&](Console& run) {
    loop.SetFastForward(run, true);
    run.WaitSeconds(3);  // 210 frames
    keys = run.keys_waiting();
    waits_unseen = view.waits;
    loop.SetFastForward(run, false);
    back_at = run.frame_count();
    Delay(run, {.seconds = 0.1});
  });
  EXPECT_EQ(keys, 0u);
  ASSERT_FALSE(view.draw_frames.empty());
  EXPECT_GT(view.draw_frames.front(), back_at);
  EXPECT_EQ(view.afresh_frames, std::vector<int64_t>{view.draw_frames.front()});
  EXPECT_EQ(observed, static_cast<int>(view.draw_frames.size()));
  EXPECT_EQ(waits_unseen, 3);  // at every 64th of the 210 frames
}

// The program's title shows at the next frame; the view adds the pause to it.
TEST(FrameLoop, ShowsTheProgramsTitleAndThePause) {
  Console con;
  ScriptedView view(con, {{4, Of(ViewInput::Kind::kPause)}, {4, Key('x')}});
  FrameLoop loop(con, &view);
  loop.Run([&](Console& run) {
    loop.SetTitle("Banner - 1/3 Lights");
    Delay(run, {.seconds = 0.2});
  });
  EXPECT_EQ(view.captions.front(), "Banner - 1/3 Lights");
  EXPECT_TRUE(Seen(view.captions, "Banner - 1/3 Lights (paused)"));
  EXPECT_EQ(view.captions.back(), "Banner - 1/3 Lights");
  EXPECT_GT(view.sleeps, 0);  // the loop sleeps in the view until each frame is due
}

// Ctrl+F5: the screen in a PNG file of its own, its name in the title for a while.
TEST(FrameLoop, SavesAScreenshot) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("kx-shot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto was = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::ofstream(folder / "kelvorantix-001.png") << "taken";
  Console con;
  ScriptedView view(con, {{3, Of(ViewInput::Kind::kScreenshot)}});
  FrameLoop loop(con, &view);
  loop.Run([](Console& run) {
    run.PutText("shot");
    Delay(run, {.seconds = 0.1});
  });
  std::filesystem::current_path(was);
  EXPECT_TRUE(Seen(view.captions, "scripted - saved kelvorantix-002.png"));
  std::ifstream shot(folder / "kelvorantix-002.png", std::ios::binary);
  std::string signature(8, '\0');
  shot.read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
  std::filesystem::remove_all(folder);
}

// Headless: every frame goes to the observer, nothing is paced; a stop signal ends the run
// at the next frame as a break does.
TEST(FrameLoop, HeadlessObservesEveryFrameAndHonoursStopSignals) {
  const StopSignals guard;
  Console con;
  FrameLoop loop(con);
  std::vector<int64_t> observed;
  loop.SetFrameObserver([&](const Console& shown) { observed.push_back(shown.frame_count()); });
  int64_t signalled_at = -1;
  try {
    loop.Run([&](Console& run) {
      run.WaitSeconds(1);
      signalled_at = run.frame_count();
      ::raise(SIGTERM);
      run.WaitSeconds(1);
    });
    ADD_FAILURE() << "the signal did not end the run";
  } catch (const StopRun& stop) {
    EXPECT_EQ(stop.exit_code, 130);
    EXPECT_EQ(stop.message, "stopped by SIGTERM");
  }
  ASSERT_FALSE(observed.empty());
  EXPECT_EQ(observed.back(), signalled_at);
  for (std::size_t i = 1; i < observed.size(); ++i) EXPECT_EQ(observed[i], observed[i - 1] + 1);
}

// A view for an owner that never blocks in the loop (a browser's page): its wait returns at
// once, it may say the screen stands still for a while, and it may ask for control back.
class OwnedView : public FrameView {
 public:
  explicit OwnedView(std::vector<PcKey> keys = {}) : keys_(std::move(keys)) {}
  std::string InitialTitle() const override { return "owned"; }
  SpeakerOutput& speaker() override { return speaker_; }
  void Wait(int timeout_ms, std::vector<ViewInput>& inputs) override {
    EXPECT_EQ(timeout_ms, 0);
    for (const PcKey& key : keys_) inputs.push_back({.kind = ViewInput::Kind::kKey, .key = key});
    keys_.clear();
  }
  bool Draw(const Console& con, bool, const ViewChrome&) override {
    draw_frames.push_back(con.frame_count());
    return true;
  }
  void ShowChrome(const Console&, const ViewChrome&) override {}
  int64_t StillUntil(const Console& con) override { return con.now() + still_for; }
  bool YieldNow() override { return yields; }

  int64_t still_for = 0;
  bool yields = false;
  std::vector<int64_t> draw_frames;

 private:
  std::vector<PcKey> keys_;
  SpeakerOutput speaker_;
};

// The owner's side of a loop driven a piece at a time: Wait(0), then Advance, until kDone.
// Returns every answer of Advance but the last; bounded, so that a loop that never ends fails.
std::vector<int> DriveToTheEnd(FrameLoop& loop) {
  std::vector<int> waits;
  for (int i = 0; i < 100'000; ++i) {
    loop.Wait(0);
    const int ms = loop.Advance();
    if (ms == FrameLoop::kDone) return waits;
    waits.push_back(ms);
    // The owner sleeps as long as it is told; a test needs only the wall clock to move on.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  ADD_FAILURE() << "the loop did not end";
  return waits;
}

// Driven a piece at a time the loop is the same loop: the program runs frame by frame to its
// end, each frame drawn, the keys the view hands over reach it, and every wait is at most a
// frame's length.
TEST(FrameLoopSteps, RunTheProgramFrameByFrameToItsEnd) {
  Console con;
  OwnedView view({Letter('a'), Letter('b')});
  FrameLoop loop(con, &view);
  std::string found;
  loop.Start([&](Console& run) {
    found = CollectKeys(run);
    Delay(run, {.seconds = 0.1});
  });
  const std::vector<int> waits = DriveToTheEnd(loop);
  EXPECT_EQ(found, "ab");
  ASSERT_FALSE(view.draw_frames.empty());
  for (std::size_t i = 1; i < view.draw_frames.size(); ++i) {
    EXPECT_EQ(view.draw_frames[i], view.draw_frames[i - 1] + 1);
  }
  for (const int ms : waits) {
    EXPECT_GE(ms, 0);
    EXPECT_LE(ms, 15);  // 1/70 s, rounded up
  }
  EXPECT_EQ(loop.Advance(), FrameLoop::kDone);  // and stays ended
}

// A view that asks for control back gets it after every frame, with no wait asked for.
TEST(FrameLoopSteps, AViewThatYieldsGetsControlBackAtEveryFrame) {
  Console con;
  OwnedView view;
  view.yields = true;
  FrameLoop loop(con, &view);
  loop.SetFastForward(con, true);  // unpaced: nothing but the yield returns
  loop.Start([](Console& run) { run.WaitSeconds(1); });
  int64_t frame = con.frame_count();
  for (int ms = loop.Advance(); ms != FrameLoop::kDone; ms = loop.Advance()) {
    ASSERT_EQ(ms, 0);
    EXPECT_EQ(con.frame_count(), frame + 1);
    frame = con.frame_count();
  }
  EXPECT_GE(frame, 70);
}

// A still screen's wait lasts until the moment the view names, and the frames it passed over
// then run through at once, without the pacing starting afresh from the late frame.
TEST(FrameLoopSteps, AStillScreenSleepsUntilTheViewsMomentAndCatchesUp) {
  Console con;
  OwnedView view;
  view.still_for = 21 * kUnitsPerFrame;  // 300 ms, longer than the longest lag let go
  FrameLoop loop(con, &view);
  loop.Start([](Console& run) { Delay(run, {.seconds = 0.5}); });
  const std::vector<int> waits = DriveToTheEnd(loop);
  // Each sleep is followed by its 21 frames at once: the 35 frames take two sleeps, not one
  // a frame as they would if waking late for them started the pacing afresh.
  const auto sleeps = std::count_if(waits.begin(), waits.end(), [](int ms) { return ms > 250; });
  EXPECT_GE(sleeps, 1);
  EXPECT_LE(sleeps, 3);
  // The frames after a sleep are drawn in the step that ends it; none is skipped.
  for (std::size_t i = 1; i < view.draw_frames.size(); ++i) {
    EXPECT_EQ(view.draw_frames[i], view.draw_frames[i - 1] + 1);
  }
  // Emulated time kept to the wall clock through the sleeps: no lag was let go.
  EXPECT_LT(loop.lag(), std::chrono::milliseconds(250));
}

// What the program throws comes out of Advance, and the loop has ended then.
TEST(FrameLoopSteps, WhatTheProgramThrowsComesOutOfAdvance) {
  Console con;
  OwnedView view;
  FrameLoop loop(con, &view);
  loop.Start([](Console& run) {
    Delay(run, {.seconds = 0.05});
    throw std::runtime_error("refused");
  });
  bool thrown = false;
  try {
    DriveToTheEnd(loop);
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "refused");
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  EXPECT_EQ(loop.Advance(), FrameLoop::kDone);
  EXPECT_EQ(con.host(), nullptr);
}

}  // namespace
}  // namespace kx
