// Scripted keys and the rule that delivers them, shared by the console's own key queue and
// the demonstration's hosts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc_key.h"

namespace kx {

struct ScriptKey {
  PcKey key;
  std::string name;
  double wait_seconds = 1.0;  // how long the program must ask for a key before it comes
};

// Delivers scripted keys by the rule: a key comes once the program has been polling without
// finding a key for the key's wait, counted from its first unanswered poll after the
// previous delivery.
class KeyFeeder {
 public:
  void Append(const std::vector<ScriptKey>& keys);
  void Clear();
  bool empty() const { return next_ >= keys_.size(); }
  // Called at every unanswered poll. Returns the key to deliver now, if any.
  std::optional<ScriptKey> OnIdlePoll(int64_t now);
  // Emulated units the program has been idle since the first unanswered poll.
  int64_t IdleFor(int64_t now) const { return idle_since_ ? now - *idle_since_ : 0; }
  void NoteIdle(int64_t now);
  void ResetIdle() { idle_since_.reset(); }

 private:
  std::vector<ScriptKey> keys_;
  std::size_t next_ = 0;
  std::optional<int64_t> idle_since_;
};

}  // namespace kx
