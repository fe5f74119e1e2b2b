// Runs a program on a console, frame by frame, for a program that owns its own loop.
//
// The program is any plain blocking function on the console: a routine, a scene, the whole
// demonstration. It runs on a stack of its own, and the player takes it back to its owner
// at the console's frame boundaries (70 per emulated second) and, when asked, at its waits
// for a key:
//
//   kx::Console con;
//   kx::Player player(con, [](kx::Console& c) { kx::Marquee(c, {.top = 5, .bottom = 20}); });
//   while (!player.done()) {
//     player.StepFrame();          // the program runs up to the next frame
//     draw(con);                   // look at the screen (cells.h, changes())
//     if (key) player.PressKey(k);
//   }
//
// The player is the console's host while the program runs. A host the console had before
// (a live view, a session) keeps getting every call, ahead of the player, so a player can
// run in front of a view. Each player needs a console of its own; there may be any number
// of them on a thread, stepped in any order.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

#include "../console/console.h"
#include "../console/pc_key.h"

namespace kx {

class Fiber;

enum class PlayerState {
  kNotStarted,
  kRunning,        // between two steps, going on at the next
  kWaitingForKey,  // going on, but its latest ask for a key found none, and none has come
  kFinished,       // the program returned
  kFailed,         // the program threw: error() holds the exception
  kCancelled,      // cancelled before it returned
};

class Player : private Host {
 public:
  using Program = std::function<void(Console&)>;
  // The whole demonstration, its fatal report and every routine use at most 12 KiB of it
  // under AddressSanitizer (8 KiB without), and about 72 KiB when the first glyph makes the
  // console read its fonts (the C library's process spawn for gzip): the rest is room for
  // the program's own code. Only the pages a program touches take memory.
  static constexpr std::size_t kDefaultStackBytes = 512 * 1024;

  Player(Console& con, Program program, std::size_t stack_bytes = kDefaultStackBytes);
  // Cancels a program still going.
  ~Player() override;
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Becomes the console's host (in front of the one it had) and makes the program ready to
  // run; nothing runs yet. The steps start a player that is not started.
  void Start();

  // Each step runs the program until its goal, or until it ends, and returns the state then.
  // A program that throws (FatalError, StopRun from a view, anything) ends the player as
  // failed and the step throws the same exception on to its caller; a step of a player that
  // has ended does nothing.
  //
  // Up to the next frame boundary.
  PlayerState StepFrame();
  // Up to the first frame boundary at or after this moment of emulated time (seconds since the
  // console's start, as Console::seconds()).
  PlayerState RunUntil(double seconds);
  // Until the program asks for a key and finds none.
  PlayerState RunUntilKeyWait();

  // A key press, for the program to find at its next ask.
  void PressKey(PcKey key);

  // Ends the program where it stands: the next host call on its stack throws an exception
  // of the player's own, which unwinds the program's stack, its destructors run, and the
  // player ends as cancelled. A program that catches everything is stopped again at each
  // later frame until it returns. An exception other than that one ends the player as failed
  // without being thrown on. A player not started never runs.
  void Cancel() noexcept;

  // Has the program's host call it is suspended in (a frame, or a wait for a key) throw this
  // exception when the next step resumes it, as if the console's host had thrown it there:
  // how the owner's side of a run ends it (a break, a stop signal, a view gone away) with the
  // program's own handlers and destructors seeing it as before. A later Throw replaces an
  // earlier one not yet thrown; a player not suspended in the program ignores it.
  void Throw(std::exception_ptr error);

  PlayerState state() const { return state_; }
  bool done() const {
    return state_ == PlayerState::kFinished || state_ == PlayerState::kFailed ||
           state_ == PlayerState::kCancelled;
  }
  // The exception a failed program threw (else null).
  std::exception_ptr error() const { return error_; }
  Console& console() { return con_; }
  // How much of its stack the program has used at most so far, in bytes (whole pages).
  std::size_t stack_used() const;

 private:
  enum class Goal { kFrame, kMoment, kKeyWait };

  PlayerState Run(Goal goal, int64_t moment);
  static void Body(void* self);
  void Suspend();
  void ThrowIfCancelled() const;
  void Finish(PlayerState state);

  void OnFrame(Console& con) override;
  void OnIdlePoll(Console& con, bool polling) override;
  int64_t IdleQuietUntil(const Console& con) override;

  Console& con_;
  Program program_;
  std::size_t stack_bytes_;
  std::unique_ptr<Fiber> fiber_;
  Host* next_ = nullptr;
  PlayerState state_ = PlayerState::kNotStarted;
  std::exception_ptr error_;
  std::exception_ptr thrown_;  // for the program to throw when it next resumes
  Goal goal_ = Goal::kFrame;
  int64_t moment_ = 0;
  bool running_ = false;  // the program's stack is the one running
  bool begun_ = false;    // the program's stack has run at all
  bool cancelling_ = false;
  bool asked_in_vain_ = false;  // the latest ask for a key found none, and none came since
};

}  // namespace kx
