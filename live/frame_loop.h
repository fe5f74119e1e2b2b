// The one loop that runs a program live: the demonstration, a scene, an effect, any
// function of the console. It steps the program on a player a frame at a time and, between
// two frames, does what every live run does, the same for every view: pacing by the wall
// clock, pause, fast-forward, the freeze while the view cannot show the screen, stop
// signals, the title, the sound, screenshots and the frame observer. A view supplies only
// its input, its drawing and its sleep (FrameView); without one the loop runs headless,
// as fast as the machine goes, showing nothing.
//
//   auto view = kx::TerminalView::Open({.title = "Marquee"}, &error);
//   kx::Console con;
//   kx::FrameLoop loop(con, view.get());
//   loop.Run([](kx::Console& c) { kx::Marquee(c, {.top = 9, .bottom = 16}); });
//
// A break (Ctrl+C, closing the window), a stop signal or a view gone away ends the run as
// a StopRun thrown from the program's host call at that frame, so the program's own
// handlers see it as a host's; an observer that throws ends it the same way.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "../console/console.h"
#include "../player/player.h"
#include "frame_view.h"
#include "live_view.h"
#include "pacer.h"

namespace kx {

class FrameLoop : public LiveView {
 public:
  // view may be null: headless.
  explicit FrameLoop(Console& con, FrameView* view = nullptr);

  // Runs the program to its end. What the program throws comes out, StopRun included.
  void Run(const Player::Program& program);

  // Called from the program's side (a session at a scene change): taken up at the next frame.
  void SetTitle(const std::string& title) override;
  // While on, frames pass unseen, unheard and unpaced, the view only staying answerable.
  void SetFastForward(Console& con, bool on) override;

  bool paused() const { return chrome_.paused; }
  bool fast_forward() const { return fast_forward_; }

 private:
  void AtFrame();
  void PassUnseen();
  void Draw();
  void TakeInput(int timeout_ms);
  void Handle(const ViewInput& input, bool& drop_keys);
  void Suspend();
  void StayFrozen();
  void Pace();
  void UpdateChrome();
  bool Frozen() const { return chrome_.paused || too_small_; }

  Console& con_;
  FrameView* view_;
  WallClockPacer pacer_;
  ViewChrome chrome_;
  bool chrome_changed_ = false;
  std::chrono::steady_clock::time_point notice_until_;
  bool fast_forward_ = false;
  bool afresh_ = true;
  bool too_small_ = false;
  int64_t frames_unseen_ = 0;
  std::vector<ViewInput> inputs_;
};

}  // namespace kx
