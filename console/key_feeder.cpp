#include "console/key_feeder.h"

#include "console/time_units.h"

namespace kx {

void KeyFeeder::Append(const std::vector<ScriptKey>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void KeyFeeder::Clear() {
  keys_.clear();
  next_ = 0;
  idle_since_.reset();
}

void KeyFeeder::NoteIdle(int64_t now) {
  if (!idle_since_) idle_since_ = now;
}

std::optional<ScriptKey> KeyFeeder::OnIdlePoll(int64_t now) {
  NoteIdle(now);
  if (empty()) return std::nullopt;
  const ScriptKey& key = keys_[next_];
  if (now - *idle_since_ < UnitsFromSeconds(key.wait_seconds)) return std::nullopt;
  ++next_;
  idle_since_.reset();
  return key;
}

}  // namespace kx
