// A stack of its own that a function runs on, switched to and from by its owner: the player's
// context switch, kept apart so that another build can put another switch behind it.
//
// The first switch in enters the new stack through the C library's contexts (makecontext,
// setcontext: the owner's side is kept by a jump, as at every switch); every later switch, either way, is the compiler's own setjmp and longjmp,
// which keep only what a call must keep and not the signal mask, so a switch makes no system
// call (a frame's step with nothing drawn costs about 0.07 us, against 0.6 us with a context
// swap each way). The two sides therefore share the thread's signal mask and floating-point
// settings: a program that changes them changes them for its owner too. Every switch tells
// AddressSanitizer, when the build has it, which stack is about to run, on both sides of the
// jump. Each fiber also keeps its own record of the exceptions being handled on it, so a fiber
// suspended inside a catch block and an owner handling exceptions of its own never see each
// other's.
//
// In a browser (built with Emscripten) a WebAssembly program cannot reach its own stack, so
// the switch is Emscripten's fibers: each side's call stack is unwound into a buffer and
// wound back up by Asyncify, which the build limits to the code that can be on the stack at
// a switch (web/CMakeLists.txt). There the record of the exceptions being handled is the
// script's and shared by both sides, so an owner switches in only from outside its catch
// blocks, as the player does; the stack has no guard page.
#pragma once

#ifdef __EMSCRIPTEN__
#include <emscripten/fiber.h>

#include <memory>
#else
#include <ucontext.h>
#endif

#include <cstddef>
#include <cstdint>

namespace kx {

class Fiber {
 public:
  using Entry = void (*)(void* argument);
  // Where a side stands while the other runs, as the compiler's own jumps keep it.
  using JumpBuffer = void* [5];

  // The stack is mapped with an inaccessible guard page below it, so running off its end is
  // a crash at once rather than damage to other memory. Throws std::system_error when the
  // memory cannot be had.
  Fiber(std::size_t stack_bytes, Entry entry, void* argument);
  ~Fiber();
  Fiber(const Fiber&) = delete;
  Fiber& operator=(const Fiber&) = delete;

  // From the owner: runs the fiber until it switches out. Not after it has ended.
  void SwitchIn();
  // From the fiber: back to whoever switched in, until switched in again.
  void SwitchOut();
  // From the fiber, as its last act: back to the owner for good.
  [[noreturn]] void End();

  bool ended() const { return ended_; }
  std::size_t stack_bytes() const { return stack_bytes_; }
  // How much of the stack has ever been touched, in bytes, counted in whole pages from the top.
  std::size_t stack_touched() const;

 private:
  Entry entry_;
  void* argument_;
#ifdef __EMSCRIPTEN__
  static void Start(void* self);

  std::unique_ptr<unsigned char[]> stack_;
  std::size_t stack_bytes_ = 0;
  std::unique_ptr<unsigned char[]> fiber_unwound_;
  std::unique_ptr<unsigned char[]> owner_unwound_;
  emscripten_fiber_t fiber_{};
  emscripten_fiber_t owner_{};
  bool started_ = false;
  bool ended_ = false;
#else
  static void Start(unsigned high, unsigned low);
  void SwapEhGlobals();

  void* mapping_ = nullptr;
  std::size_t mapping_bytes_ = 0;
  void* stack_ = nullptr;
  std::size_t stack_bytes_ = 0;
  // The fiber's first start (the owner is resumed through owner_jump_).
  ucontext_t fiber_context_{};
  JumpBuffer fiber_jump_{};
  JumpBuffer owner_jump_{};
  bool started_ = false;
  bool ended_ = false;
  // The exceptions being handled on the side that is not running (libstdc++'s per-thread record).
  void* caught_exceptions_ = nullptr;
  unsigned int uncaught_exceptions_ = 0;
  // AddressSanitizer's view of the stack the fiber returns to, and the fake stacks of both sides.
  const void* owner_stack_ = nullptr;
  std::size_t owner_stack_bytes_ = 0;
  void* fiber_fake_stack_ = nullptr;
#endif
};

}  // namespace kx
