#include "player/fiber.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cxxabi.h>
#include <system_error>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KX_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_FIBER_ASAN 1
#endif
#endif
#ifdef KX_FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace kx {

namespace {

// The Itanium C++ ABI's per-thread record of the exceptions being handled: the chain of
// caught exceptions and the count of those thrown and not yet caught.
struct EhGlobals {
  void* caught_exceptions;
  unsigned int uncaught_exceptions;
};

// Asked once per thread: the C++ library finds it through a call and a dynamic thread-local
// lookup, which would be most of a switch's cost.
EhGlobals& ThreadEhGlobals() {
  thread_local EhGlobals* const globals = reinterpret_cast<EhGlobals*>(abi::__cxa_get_globals());
  return *globals;
}

void StartSwitch(void** fake_stack, const void* bottom, std::size_t bytes) {
#ifdef KX_FIBER_ASAN
  __sanitizer_start_switch_fiber(fake_stack, bottom, bytes);
#else
  (void)fake_stack;
  (void)bottom;
  (void)bytes;
#endif
}

void FinishSwitch(void* fake_stack, const void** bottom, std::size_t* bytes) {
#ifdef KX_FIBER_ASAN
  __sanitizer_finish_switch_fiber(fake_stack, bottom, bytes);
#else
  (void)fake_stack;
  (void)bottom;
  (void)bytes;
#endif
}

std::size_t PageBytes() {
  return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The compiler's own jumps rather than the C library's _setjmp and _longjmp: they keep only the
// stack and frame pointers and the place to go on (the function that saves them keeps its other
// registers in its frame), with no call into the C library and its cleanup-handler walk, which
// took a quarter of a switch. A jump may not be made from the function that saved the place.
[[noreturn]] __attribute__((noinline)) void LongJump(Fiber::JumpBuffer& to) {
  __builtin_longjmp(to, 1);
}

// Saves where this side stands in `from` and resumes the other at `to`; returns when something
// jumps back to `from`. Each side is always resumed in this frame, so no frame is ever skipped.
void Jump(Fiber::JumpBuffer& from, Fiber::JumpBuffer& to) {
  if (__builtin_setjmp(from) == 0) LongJump(to);
}

// The same for the first time a stack runs, when there is no place to jump to on it yet. The
// context is only set, never swapped: this side is kept by the jump, and AddressSanitizer,
// already told of the switch, warns on standard error at a program's first swapcontext.
void Enter(Fiber::JumpBuffer& from, const ucontext_t* to) {
  if (__builtin_setjmp(from) == 0) ::setcontext(to);
}

// The fiber's stack is left for good: its frames will never return to clear AddressSanitizer's
// marks around their variables, so they are cleared now, before whatever is mapped there next.
void LeaveStackForGood() {
#ifdef KX_FIBER_ASAN
  __asan_handle_no_return();
#endif
}

[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

Fiber::Fiber(std::size_t stack_bytes, Entry entry, void* argument)
    : entry_(entry), argument_(argument) {
  const std::size_t page = PageBytes();
  stack_bytes_ = (stack_bytes + page - 1) / page * page;
  mapping_bytes_ = stack_bytes_ + page;
  mapping_ = ::mmap(nullptr, mapping_bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                    -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    ThrowSystemError("cannot map a player's stack");
  }
  stack_ = static_cast<char*>(mapping_) + page;
  if (::mprotect(stack_, stack_bytes_, PROT_READ | PROT_WRITE) != 0) {
    ::munmap(mapping_, mapping_bytes_);
    ThrowSystemError("cannot map a player's stack");
  }
  if (::getcontext(&fiber_context_) != 0) {
    ::munmap(mapping_, mapping_bytes_);
    ThrowSystemError("cannot make a player's context");
  }
  fiber_context_.uc_stack.ss_sp = stack_;
  fiber_context_.uc_stack.ss_size = stack_bytes_;
  fiber_context_.uc_link = nullptr;
  const auto self = reinterpret_cast<std::uintptr_t>(this);
  ::makecontext(&fiber_context_, reinterpret_cast<void (*)()>(&Fiber::Start), 2,
                static_cast<unsigned>(self >> 32), static_cast<unsigned>(self & 0xFFFFFFFFu));
}

Fiber::~Fiber() {
  ::munmap(mapping_, mapping_bytes_);
}

void Fiber::Start(unsigned high, unsigned low) {
  auto* self = reinterpret_cast<Fiber*>((static_cast<std::uintptr_t>(high) << 32) | low);
  FinishSwitch(nullptr, &self->owner_stack_, &self->owner_stack_bytes_);
  self->entry_(self->argument_);
  self->End();
}

void Fiber::SwapEhGlobals() {
  EhGlobals& live = ThreadEhGlobals();
  std::swap(live.caught_exceptions, caught_exceptions_);
  std::swap(live.uncaught_exceptions, uncaught_exceptions_);
}

void Fiber::SwitchIn() {
  void* owner_fake_stack = nullptr;
  StartSwitch(&owner_fake_stack, stack_, stack_bytes_);
  SwapEhGlobals();
  if (started_) {
    Jump(owner_jump_, fiber_jump_);
  } else {
    started_ = true;
    Enter(owner_jump_, &fiber_context_);
  }
  FinishSwitch(owner_fake_stack, nullptr, nullptr);
}

void Fiber::SwitchOut() {
  StartSwitch(&fiber_fake_stack_, owner_stack_, owner_stack_bytes_);
  SwapEhGlobals();
  Jump(fiber_jump_, owner_jump_);
  FinishSwitch(fiber_fake_stack_, &owner_stack_, &owner_stack_bytes_);
}

void Fiber::End() {
  ended_ = true;
  // No fake stack to keep: the fiber never runs again.
  StartSwitch(nullptr, owner_stack_, owner_stack_bytes_);
  SwapEhGlobals();
  LeaveStackForGood();
  LongJump(owner_jump_);
}

std::size_t Fiber::stack_touched() const {
  const std::size_t page = PageBytes();
  std::vector<unsigned char> resident(stack_bytes_ / page);
  if (::mincore(stack_, stack_bytes_, resident.data()) != 0) return stack_bytes_;
  for (std::size_t i = 0; i < resident.size(); ++i) {
    if ((resident[i] & 1) != 0) return (resident.size() - i) * page;
  }
  return 0;
}

}  // namespace kx
