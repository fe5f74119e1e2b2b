#include "player/player.h"

#include <stdexcept>
#include <utility>

#include "console/time_units.h"
#include "player/fiber.h"

namespace kx {

namespace {

// Thrown on the program's stack to cancel it; nothing outside the player can name it, so no
// handler of the program's but a catch-all stops it.
struct Cancelled {};

}  // namespace

Player::Player(Console& con, Program program, std::size_t stack_bytes)
    : con_(con), program_(std::move(program)), stack_bytes_(stack_bytes) {}

Player::~Player() {
  Cancel();
}

void Player::Start() {
  if (state_ != PlayerState::kNotStarted) return;
  fiber_ = std::make_unique<Fiber>(stack_bytes_, &Player::Body, this);
  next_ = con_.host();
  con_.SetHost(this);
  state_ = PlayerState::kRunning;
}

PlayerState Player::StepFrame() {
  return Run(Goal::kFrame, 0);
}

PlayerState Player::RunUntil(double seconds) {
  return Run(Goal::kMoment, UnitsFromSeconds(seconds));
}

PlayerState Player::RunUntilKeyWait() {
  return Run(Goal::kKeyWait, 0);
}

PlayerState Player::Run(Goal goal, int64_t moment) {
  if (running_) throw std::logic_error("a player cannot be stepped from its own program");
  Start();
  if (done()) return state_;
  if (goal == Goal::kMoment && con_.now() >= moment) return state_;
  goal_ = goal;
  moment_ = moment;
  running_ = true;
  begun_ = true;
  fiber_->SwitchIn();
  running_ = false;
  if (state_ == PlayerState::kFailed) std::rethrow_exception(error_);
  return state_;
}

void Player::PressKey(PcKey key) {
  con_.PressKey(key);
  asked_in_vain_ = false;
  if (state_ == PlayerState::kWaitingForKey) state_ = PlayerState::kRunning;
}

void Player::Cancel() noexcept {
  if (done()) return;
  if (state_ == PlayerState::kNotStarted) {
    state_ = PlayerState::kCancelled;
    return;
  }
  cancelling_ = true;
  if (running_) return;  // from the program's own stack: its next host call throws
  if (!begun_) {
    Finish(PlayerState::kCancelled);
    return;
  }
  running_ = true;
  fiber_->SwitchIn();
  running_ = false;
}

void Player::Throw(std::exception_ptr error) {
  if (done() || !begun_ || running_) return;
  thrown_ = std::move(error);
}

std::size_t Player::stack_used() const {
  return fiber_ ? fiber_->stack_touched() : 0;
}

void Player::Body(void* self) {
  auto& player = *static_cast<Player*>(self);
  try {
    player.program_(player.con_);
    player.Finish(player.cancelling_ ? PlayerState::kCancelled : PlayerState::kFinished);
  } catch (const Cancelled&) {
    player.Finish(PlayerState::kCancelled);
  } catch (...) {
    player.error_ = std::current_exception();
    player.Finish(PlayerState::kFailed);
  }
}

void Player::Finish(PlayerState state) {
  state_ = state;
  if (con_.host() == this) con_.SetHost(next_);
}

void Player::Suspend() {
  fiber_->SwitchOut();
  ThrowIfCancelled();
  if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
}

void Player::ThrowIfCancelled() const {
  // A destructor that reaches the console while the cancel unwinds the stack is let finish:
  // a second exception in flight would end the process.
  if (cancelling_ && std::uncaught_exceptions() == 0) throw Cancelled{};
}

void Player::OnFrame(Console& con) {
  if (next_ != nullptr) next_->OnFrame(con);
  ThrowIfCancelled();
  if (cancelling_) return;
  if (con.keys_waiting() > 0) asked_in_vain_ = false;
  state_ = asked_in_vain_ ? PlayerState::kWaitingForKey : PlayerState::kRunning;
  if (goal_ == Goal::kFrame || (goal_ == Goal::kMoment && con.now() >= moment_)) Suspend();
}

void Player::OnIdlePoll(Console& con, bool polling) {
  if (next_ != nullptr) next_->OnIdlePoll(con, polling);
  ThrowIfCancelled();
  if (cancelling_ || con.keys_waiting() > 0) return;
  asked_in_vain_ = true;
  if (goal_ != Goal::kKeyWait) return;
  state_ = PlayerState::kWaitingForKey;
  Suspend();
}

// A step to the program's next wait for a key ends at the first unanswered poll; otherwise a
// poll only marks the wait, which the next host may say more about.
int64_t Player::IdleQuietUntil(const Console& con) {
  if (goal_ == Goal::kKeyWait || cancelling_) return con.now();
  return next_ != nullptr ? next_->IdleQuietUntil(con) : Console::kNever;
}

}  // namespace kx
