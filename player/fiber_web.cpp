// The player's switch in a browser: Emscripten's fibers (see fiber.h).
#include "player/fiber.h"

#include <cstdlib>

namespace kx {

namespace {

// Room for one side's call stack as Asyncify unwinds it: the frames between the switch and
// the stack's entry with the locals each keeps alive. The demonstration's deepest switch
// (a scene's routine waiting in a key poll) takes a few KiB.
constexpr std::size_t kUnwoundBytes = 64 * 1024;
// stack_touched's unit, as a native page.
constexpr std::size_t kPageBytes = 4096;

}  // namespace

Fiber::Fiber(std::size_t stack_bytes, Entry entry, void* argument)
    : entry_(entry),
      argument_(argument),
      stack_bytes_((stack_bytes + kPageBytes - 1) / kPageBytes * kPageBytes) {
  // Zeroed, so that stack_touched can tell the part ever used.
  stack_ = std::make_unique<unsigned char[]>(stack_bytes_);
  fiber_unwound_ = std::make_unique<unsigned char[]>(kUnwoundBytes);
  owner_unwound_ = std::make_unique<unsigned char[]>(kUnwoundBytes);
  emscripten_fiber_init(&fiber_, &Fiber::Start, this, stack_.get(), stack_bytes_,
                        fiber_unwound_.get(), kUnwoundBytes);
}

Fiber::~Fiber() = default;

void Fiber::Start(void* self) {
  auto* fiber = static_cast<Fiber*>(self);
  fiber->entry_(fiber->argument_);
  fiber->End();
}

void Fiber::SwitchIn() {
  if (!started_) {
    started_ = true;
    emscripten_fiber_init_from_current_context(&owner_, owner_unwound_.get(), kUnwoundBytes);
  }
  emscripten_fiber_swap(&owner_, &fiber_);
}

void Fiber::SwitchOut() {
  emscripten_fiber_swap(&fiber_, &owner_);
}

void Fiber::End() {
  ended_ = true;
  emscripten_fiber_swap(&fiber_, &owner_);
  // Never switched in again: nothing comes back here.
  std::abort();
}

std::size_t Fiber::stack_touched() const {
  for (std::size_t i = 0; i < stack_bytes_; ++i) {
    if (stack_[i] != 0) return (stack_bytes_ - i / kPageBytes * kPageBytes);
  }
  return 0;
}

}  // namespace kx
