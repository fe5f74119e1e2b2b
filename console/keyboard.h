// The keyboard: the BIOS buffer of key presses, the keys a key script brings in, and the
// limit on a wait for a key that nobody can end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "key_feeder.h"
#include "pc_key.h"

namespace kx {

// Thrown by a console with no host when the program has waited for a key, with no queued
// key left to come, for the console's idle limit (ConsoleOptions::idle_limit_seconds) of
// emulated time. Without it a routine that returns only on a key (Marquee, BlinkIt,
// ScrollMessage, ScrollTextWindow) would wait for ever on a machine nobody can type on.
class KeyWaitTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Keyboard {
 public:
  static constexpr std::size_t kBufferSize = 15;

  explicit Keyboard(double idle_limit_seconds) : idle_limit_seconds_(idle_limit_seconds) {}

  // Every press counts; only a buffered key goes in the buffer, and none beyond a full one,
  // as the BIOS drops it.
  void Press(PcKey key);
  // The oldest key in the buffer, taken out of it.
  std::optional<PcKey> Take() {
    if (keys_.empty()) return std::nullopt;
    const PcKey key = keys_.front();
    keys_.pop_front();
    return key;
  }
  std::size_t waiting() const { return keys_.size(); }
  // Presses so far, buffered or not: a wait for any key watches this.
  int64_t presses() const { return presses_; }

  void Queue(const std::vector<ScriptKey>& keys) { queued_.Append(keys); }
  bool queued() const { return !queued_.empty(); }
  // The queued key whose wait is over at this wait for a key, if any.
  std::optional<PcKey> DueKey(int64_t now) {
    if (queued_.empty()) return std::nullopt;
    return DueQueuedKey(now);
  }
  // Notes a wait for a key on a machine without a host, and throws KeyWaitTimeout once the
  // wait has lasted the idle limit with no queued key left to end it.
  void CheckIdleLimit(int64_t now);

 private:
  std::optional<PcKey> DueQueuedKey(int64_t now);

  std::deque<PcKey> keys_;
  int64_t presses_ = 0;
  KeyFeeder queued_;
  // The no-host wait for a key: since when, the last ask, and the presses when it began.
  double idle_limit_seconds_;
  std::optional<int64_t> waiting_since_;
  int64_t last_ask_ = 0;
  int64_t presses_at_wait_ = 0;
};

}  // namespace kx
