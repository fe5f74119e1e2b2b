// Scripted keys and the rule that delivers them, shared by the console's own key queue and
// the demonstration's hosts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc_key.h"

namespace kx {

// When a scripted key comes: once the program has asked for a key for a while (KEY or
// KEY@SECONDS), at a moment of emulated time counted from the start of the run (KEY@=SECONDS),
// or a while after the key before it, or after the start of the script for the first key
// (KEY@+SECONDS). A timed key comes whether or not the program is asking for one.
enum class KeyTiming { kWhenAsked, kSinceStart, kAfterPrevious };

struct ScriptKey {
  PcKey key;
  std::string name;
  double wait_seconds = 1.0;  // how long: asked for, since the start, or after the previous key
  KeyTiming timing = KeyTiming::kWhenAsked;
};

// Delivers scripted keys by the rule: a key comes once the program has been polling without
// finding a key for the key's wait, counted from its first unanswered poll after the
// previous delivery.
class KeyFeeder {
 public:
  void Append(const std::vector<ScriptKey>& keys);
  void Clear();
  // The script begins at now: a first key timed after the previous one counts from here.
  void Start(int64_t now) { previous_ = now; }
  bool empty() const { return next_ >= keys_.size(); }
  // Called at every unanswered poll. Returns the key to deliver now, if any: one asked for
  // long enough, or a timed key that is due.
  std::optional<ScriptKey> OnIdlePoll(int64_t now);
  // Called as emulated time passes. Returns a timed key that is due, if any.
  std::optional<ScriptKey> OnTime(int64_t now);
  // The first moment at which an unanswered poll gets the next key, none when no key is left.
  // A key that comes when asked counts from the first unanswered poll, or from now when the
  // program has not asked yet.
  std::optional<int64_t> NextKeyAt(int64_t now) const;
  // Emulated units the program has been idle since the first unanswered poll.
  int64_t IdleFor(int64_t now) const { return idle_since_ ? now - *idle_since_ : 0; }
  void NoteIdle(int64_t now);
  void ResetIdle() { idle_since_.reset(); }

 private:
  // The moment the next key is due, when it is a timed one.
  std::optional<int64_t> DueAt() const;
  ScriptKey Take(int64_t now);

  std::vector<ScriptKey> keys_;
  std::size_t next_ = 0;
  std::optional<int64_t> idle_since_;
  int64_t previous_ = 0;  // when the last key came, or the script began
};

}  // namespace kx
