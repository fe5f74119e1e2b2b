#include "live/frame_loop.h"

#include <exception>
#include <memory>
#include <utility>

#include "console/exit_code.h"
#include "live/screenshot.h"
#include "live/stop_signals.h"
#include "sound/sound_output.h"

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
  Start(program);
  for (int ms = Advance(); ms != kDone; ms = Advance()) Wait(ms);
}

void FrameLoop::Start(const Player::Program& program) {
  player_.reset();
  player_ = std::make_unique<Player>(con_, program);
  unwatched_ = view_ == nullptr && !observed();
  phase_ = Phase::kStep;
}

int FrameLoop::Advance() {
  for (;;) {
    if (phase_ == Phase::kStep) {
      if (!player_ || player_->done()) return kDone;
      try {
        if (unwatched_) {
          player_->RunUntil(con_.seconds() + kUnwatchedSeconds);
        } else {
          player_->StepFrame();
        }
      } catch (...) {
        player_.reset();
        throw;
      }
      if (player_->done()) {
        player_.reset();
        return kDone;
      }
      phase_ = Phase::kFrame;
    }
    int ms = 0;
    try {
      ms = Continue();
    } catch (...) {
      player_->Throw(std::current_exception());
      phase_ = Phase::kStep;
    }
    if (ms > 0) return ms;
    if (phase_ == Phase::kStep && view_ != nullptr && view_->YieldNow()) return 0;
  }
}

void FrameLoop::Wait(int timeout_ms) {
  if (view_ == nullptr || !player_) return;
  try {
    TakeInput(timeout_ms);
  } catch (...) {
    player_->Throw(std::current_exception());
    phase_ = Phase::kStep;
  }
}

// Goes on from where the loop stands: 0 when the program is to run on, else the wait.
int FrameLoop::Continue() {
  switch (phase_) {
    case Phase::kFrame:
      return AtFrame();
    case Phase::kFrozen:
      return StayFrozen();
    case Phase::kPacing:
      UpdateChrome();
      return Frozen() ? Freeze() : Pace();
    case Phase::kStep:
      break;
  }
  return 0;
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

int FrameLoop::AtFrame() {
  phase_ = Phase::kStep;
  StopIfSignalled();
  if (view_ == nullptr) {
    if (!fast_forward_) Observe(con_);
    return 0;
  }
  if (fast_forward_) {
    PassUnseen();
    return 0;
  }
  TakeInput(0);
  UpdateChrome();
  Draw();
  played_ = false;
  if (Frozen()) return Freeze();
  return PlayAndPace();
}

int FrameLoop::PlayAndPace() {
  view_->speaker().Play(con_);
  Observe(con_);
  played_ = true;
  return Pace();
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
  SoundOutput& speaker = view_->speaker();
  const bool sounding = !speaker.paused();
  if (sounding) speaker.Pause();
  view_->Suspend();
  if (sounding) speaker.Resume();
  chrome_changed_ = true;
  pacer_.Anchor(con_.now());
}

// No emulated time passes until a key ends the pause and the view can show the screen. The
// wait wakes now and then, so that no stop signal or change of the view's size is missed;
// the frame then goes on where the freeze stopped it.
int FrameLoop::Freeze() {
  view_->speaker().Pause();
  phase_ = Phase::kFrozen;
  return kFrozenWakeMs;
}

int FrameLoop::StayFrozen() {
  UpdateChrome();
  Draw();
  if (Frozen()) return kFrozenWakeMs;
  view_->speaker().Resume();
  pacer_.Anchor(con_.now());
  return played_ ? Pace() : PlayAndPace();
}

// Waits in the view's input until the wall clock has caught up with the machine, taking
// keys as they come; a view that knows the screen stands still may make the wait longer.
int FrameLoop::Pace() {
  int ms = pacer_.MillisecondsUntil(con_.now(), still_until_);
  if (ms > 0) {
    const int64_t still = view_->StillUntil(con_);
    if (still > con_.now()) {
      still_until_ = still;
      ms = pacer_.MillisecondsUntil(still, still);
    }
  }
  phase_ = ms > 0 ? Phase::kPacing : Phase::kStep;
  return ms;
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
