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
//
// Run is the loop whole, for an owner that can block in it. An owner that cannot (a web
// page, which must give the browser back its thread) drives the same loop a piece at a
// time: Start, then Advance as far as the wall clock allows, then wait itself as long as
// Advance says and hand the view's input over with Wait(0), and Advance again:
//
//   loop.Start(program);
//   // at each of the owner's wakes:
//   loop.Wait(0);
//   const int ms = loop.Advance();   // kDone: the program has ended
#pragma once

#include <chrono>
#include <memory>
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

  // What Advance answers once the program has ended.
  static constexpr int kDone = -1;

  // Runs the program to its end. What the program throws comes out, StopRun included.
  void Run(const Player::Program& program);

  // Makes the program ready to run on a player of the loop's own; nothing runs yet. A
  // program still going is cancelled first.
  void Start(const Player::Program& program);
  // Runs the program and does the loop's work at its frames until the loop has to wait: for
  // the wall clock to reach the frame just shown, or, frozen, for the user. Returns how long
  // in milliseconds, 0 when the view asked to have control back (YieldNow), or kDone once
  // the program has ended. What the program throws comes out here.
  int Advance();
  // Waits in the view up to timeout_ms for the user (0: not at all) and takes what came.
  void Wait(int timeout_ms);
  // How far the machine's present moment is behind the wall clock (negative: ahead).
  std::chrono::microseconds lag() const { return pacer_.Lag(con_.now()); }

  // Called from the program's side (a session at a scene change): taken up at the next frame.
  void SetTitle(const std::string& title) override;
  // While on, frames pass unseen, unheard and unpaced, the view only staying answerable.
  void SetFastForward(Console& con, bool on) override;

  bool paused() const { return chrome_.paused; }
  bool fast_forward() const { return fast_forward_; }

 private:
  // Where the loop stands between two calls: about to run the program to its next frame,
  // at a frame just reached, or waiting (frozen, or for the wall clock).
  enum class Phase { kStep, kFrame, kFrozen, kPacing };

  int Continue();
  int AtFrame();
  void PassUnseen();
  void Draw();
  void TakeInput(int timeout_ms);
  void Handle(const ViewInput& input, bool& drop_keys);
  void Suspend();
  int Freeze();
  int StayFrozen();
  int PlayAndPace();
  int Pace();
  void UpdateChrome();
  bool Frozen() const { return chrome_.paused || too_small_; }

  Console& con_;
  FrameView* view_;
  std::unique_ptr<Player> player_;
  bool unwatched_ = false;
  Phase phase_ = Phase::kStep;
  bool played_ = false;      // the frame's sound and observer have had it
  int64_t still_until_ = 0;  // the end of the latest sleep the view asked for (StillUntil)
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
