#include "binding.h"

namespace kx::python {

void ScriptKeys::Load(const std::vector<ScriptKey>& keys, int64_t now) {
  feeder_.Clear();
  feeder_.Append(keys);
  feeder_.Start(now);
}

void ScriptKeys::OnFrame(Console& con) {
  while (const auto key = feeder_.OnTime(con.now())) con.PressKey(key->key);
}

void ScriptKeys::OnIdlePoll(Console& con, bool polling) {
  if (!polling) {
    feeder_.NoteIdle(con.now());
    return;
  }
  if (const auto key = feeder_.OnIdlePoll(con.now())) con.PressKey(key->key);
}

// Between one scripted key and the next an unanswered poll changes nothing here.
int64_t ScriptKeys::IdleQuietUntil(const Console& con) {
  return feeder_.NextKeyAt(con.now()).value_or(Console::kNever);
}

}  // namespace kx::python
