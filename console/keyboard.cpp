#include "console/keyboard.h"

#include <cstdio>
#include <string>

#include "console/time_units.h"

namespace kx {

void Keyboard::Press(PcKey key) {
  ++presses_;
  if (!key.buffered) return;
  if (keys_.size() >= kBufferSize) return;
  keys_.push_back(key);
}

// Every wait for a key counts, a poll or a wait without a time limit alike, so that no wait
// can outlast the queue.
std::optional<PcKey> Keyboard::DueQueuedKey(int64_t now) {
  const std::optional<ScriptKey> key = queued_.OnIdlePoll(now);
  if (!key) return std::nullopt;
  return key->key;
}

// Nothing but the program can press a key on a console without a host, so a wait that has
// lasted the idle limit with no queued key to come would last for ever.
void Keyboard::CheckIdleLimit(int64_t now) {
  if (!queued_.empty()) return;
  const double limit = idle_limit_seconds_ * kUnitsPerSecond;
  const bool fresh = !waiting_since_ || presses_ != presses_at_wait_ ||
                     static_cast<double>(now - last_ask_) >= limit;
  if (fresh) {
    waiting_since_ = now;
    presses_at_wait_ = presses_;
  }
  last_ask_ = now;
  if (static_cast<double>(now - *waiting_since_) < limit) return;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g", idle_limit_seconds_);
  throw KeyWaitTimeout(std::string("waited ") + seconds +
                       " s for a key with no host attached and no queued key left");
}

}  // namespace kx
