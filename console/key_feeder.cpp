/*
 * Steps a cursor through a list of scripted keys and hands each one over when its moment comes.
 * OnIdlePoll and OnTime both ask DueAt about a timed key and deliver through Take, which advances
 * the cursor and restarts the idle count.
 */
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

std::optional<int64_t> KeyFeeder::DueAt() const {
  if (empty()) return std::nullopt;
  const ScriptKey& key = keys_[next_];
  switch (key.timing) {
    case KeyTiming::kSinceStart:
      return UnitsFromSeconds(key.wait_seconds);
    case KeyTiming::kAfterPrevious:
      return previous_ + UnitsFromSeconds(key.wait_seconds);
    case KeyTiming::kWhenAsked:
      break;
  }
  return std::nullopt;
}

ScriptKey KeyFeeder::Take(int64_t now) {
  // The delivery time, not the due time, is the base for a following kAfterPrevious key: one due
  // at 100 but taken at 130 puts a next key with a wait of 50 units at 180.
  previous_ = now;
  idle_since_.reset();
  return keys_[next_++];
}

std::optional<ScriptKey> KeyFeeder::OnIdlePoll(int64_t now) {
  NoteIdle(now);
  if (empty()) return std::nullopt;
  if (const auto due = DueAt()) {
    if (now < *due) return std::nullopt;
  } else if (now - *idle_since_ < UnitsFromSeconds(keys_[next_].wait_seconds)) {
    return std::nullopt;
  }
  return Take(now);
}

std::optional<int64_t> KeyFeeder::NextKeyAt(int64_t now) const {
  if (empty()) return std::nullopt;
  if (const auto due = DueAt()) return *due;
  return idle_since_.value_or(now) + UnitsFromSeconds(keys_[next_].wait_seconds);
}

std::optional<ScriptKey> KeyFeeder::OnTime(int64_t now) {
  const auto due = DueAt();
  if (!due || now < *due) return std::nullopt;
  return Take(now);
}

}  // namespace kx
