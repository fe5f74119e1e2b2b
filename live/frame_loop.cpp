#include "live/frame_loop.h"

#include <exception>
#include <utility>

#include "console/exit_code.h"
#include "live/screenshot.h"
#include "live/stop_signals.h"
#include "sound/speaker_output.h"

namespace kx {

namespace {

// The longest wait for a key while frozen before looking again for a stop signal, or for
// a view that can show the screen again.
constexpr int kFrozenWakeMs = 250;
// Unseen frames run as fast as they can; every this many the view still hears its input,
// so that a break or a closed window ends even a fast-forward.
constexpr int64_t kUnseenInputFrames = 64;
// Headless with nobody looking at the frames, the program runs this many at a go: a stop
// signal still ends it within a moment, and the switches to and fro cost nothing worth
// counting.
constexpr double kUnwatchedSeconds = 64.0 / 70;
// How long a screenshot's name stays in the title.
constexpr std::chrono::seconds kNoticeTime{3};

}  // namespace

FrameLoop::FrameLoop(Console& con, FrameView* view) : con_(con), view_(view) {
  if (view_ != nullptr) chrome_.title = view_->InitialTitle();
}

void FrameLoop::Run(const Player::Program& program) {
  Player player(con_, program);
  const bool unwatched = view_ == nullptr && !observed();
  while (!player.done()) {
    if (unwatched) {
      player.RunUntil(con_.seconds() + kUnwatchedSeconds);
    } else {
      player.StepFrame();
    }
    if (player.done()) break;
    try {
      AtFrame();
    } catch (...) {
      player.Throw(std::current_exception());
    }
  }
}

void FrameLoop::SetTitle(const std::string& title) {
  chrome_.title = title;
  chrome_changed_ = true;
}

void FrameLoop::SetFastForward(Console& con, bool on) {
  if (on == fast_forward_) return;
  fast_forward_ = on;
  if (view_ == nullptr) return;
  view_->speaker().Skip(con);
  if (on) return;
  afresh_ = true;
  chrome_changed_ = true;
  pacer_.Anchor(con.now());
}

void FrameLoop::AtFrame() {
  StopIfSignalled();
  if (view_ == nullptr) {
    if (!fast_forward_) Observe(con_);
    return;
  }
  if (fast_forward_) {
    PassUnseen();
    return;
  }
  TakeInput(0);
  UpdateChrome();
  Draw();
  if (Frozen()) StayFrozen();
  view_->speaker().Play(con_);
  Observe(con_);
  Pace();
}

void FrameLoop::PassUnseen() {
  if (++frames_unseen_ % kUnseenInputFrames != 0) return;
  TakeInput(0);
  view_->speaker().Skip(con_);
}

void FrameLoop::Draw() {
  too_small_ = !view_->Draw(con_, std::exchange(afresh_, false), chrome_);
}

// Reads what came and acts on it. The key that ends a pause does nothing else, nor does
// anything typed with it: a window sends a key's text after the key itself.
void FrameLoop::TakeInput(int timeout_ms) {
  inputs_.clear();
  view_->Wait(timeout_ms, inputs_);
  StopIfSignalled();
  bool drop_keys = false;
  for (const ViewInput& input : inputs_) Handle(input, drop_keys);
}

void FrameLoop::Handle(const ViewInput& input, bool& drop_keys) {
  if (input.kind == ViewInput::Kind::kStop) throw StopRun{ExitCode::kBreak, input.why};
  if (drop_keys || fast_forward_) return;  // a hidden run takes no keys: they would act unseen
  switch (input.kind) {
    case ViewInput::Kind::kKey:
      if (chrome_.paused) {
        if (input.modifier) return;
        chrome_.paused = false;
        chrome_changed_ = true;
        drop_keys = true;
      } else if (input.key && !too_small_) {
        con_.PressKey(*input.key);
      }
      return;
    case ViewInput::Kind::kPause:
      chrome_.paused = !chrome_.paused;
      chrome_changed_ = true;
      drop_keys = !chrome_.paused;
      return;
    case ViewInput::Kind::kSuspend:
      Suspend();
      return;
    case ViewInput::Kind::kScreenshot:
      chrome_.notice = SaveScreenshot(con_);
      notice_until_ = std::chrono::steady_clock::now() + kNoticeTime;
      chrome_changed_ = true;
      return;
    case ViewInput::Kind::kStop:
      return;
  }
}

// The machine stands still while the view is away, so emulated time goes on from where it
// stopped.
void FrameLoop::Suspend() {
  SpeakerOutput& speaker = view_->speaker();
  const bool sounding = !speaker.paused();
  if (sounding) speaker.Pause();
  view_->Suspend();
  if (sounding) speaker.Resume();
  chrome_changed_ = true;
  pacer_.Anchor(con_.now());
}

// No emulated time passes until a key ends the pause and the view can show the screen. The
// wait wakes now and then, so that no stop signal or change of the view's size is missed.
void FrameLoop::StayFrozen() {
  view_->speaker().Pause();
  while (Frozen()) {
    TakeInput(kFrozenWakeMs);
    UpdateChrome();
    Draw();
  }
  view_->speaker().Resume();
  pacer_.Anchor(con_.now());
}

// Sleeps in the view's input until the wall clock has caught up with the machine, taking
// keys as they come.
void FrameLoop::Pace() {
  for (int ms = pacer_.MillisecondsUntil(con_.now()); ms > 0;
       ms = pacer_.MillisecondsUntil(con_.now())) {
    TakeInput(ms);
    UpdateChrome();
    if (Frozen()) StayFrozen();
  }
}

void FrameLoop::UpdateChrome() {
  if (!chrome_.notice.empty() && std::chrono::steady_clock::now() >= notice_until_) {
    chrome_.notice.clear();
    chrome_changed_ = true;
  }
  if (!chrome_changed_) return;
  chrome_changed_ = false;
  view_->ShowChrome(con_, chrome_);
}

}  // namespace kx
