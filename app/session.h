// What every host shares: the run's options, the key script with its delivery rule, the
// fast-forward to a start scene, the screen dumps and the idle stop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"

namespace kx {

enum class FrontendKind { kAuto, kHeadless, kWindow, kTerminal };

struct RunOptions {
  FrontendKind frontend = FrontendKind::kAuto;
  std::vector<ScriptKey> keys;  // from --keys
  bool autoplay = false;
  bool loop = false;
  int start_scene = 1;
  std::optional<double> clock;  // --clock, seconds since midnight
  Speed speed;
  std::string dump_dir;
  std::string trace_file;
  std::vector<std::string> trace_ops;
  std::string font8_file;
  std::string font14_file;
  bool mute = false;
  int scale = 0;  // 0: fit the display
  bool fullscreen = false;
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

// The base of every host. It feeds scripted keys, writes the dumps, keeps track of the scene
// and stops a run that waits for a key when none is left (if the host has no keyboard).
class Session : public Host {
 public:
  explicit Session(const RunOptions& options);
  ~Session() override;

  void OnIdlePoll(Console& con, bool polling) override;
  void OnScene(Console& con, int scene) override;

  // False while the scenes before the start scene run unseen and unheard.
  bool live() const { return live_; }
  int scene() const { return scene_; }
  // How many scenes have begun so far, counting every run of a loop.
  int scenes_played() const { return scenes_played_; }
  const RunOptions& options() const { return options_; }
  // Called by hosts after the program ends, to write the final dump.
  void Finish(Console& con);
  // A live host with a keyboard never stops for want of scripted keys.
  void set_has_keyboard(bool has) { has_keyboard_ = has; }
  // Tells whether the run has been broken off by the host and must stop at the next frame.
  static constexpr int64_t kIdleStopUnits = 60 * kUnitsPerSecond;

 protected:
  // Hosts override this to learn about scene changes (window titles and the like).
  virtual void SceneChanged(Console&, int) {}
  // Called once when fast-forwarding ends (at once when there is none).
  virtual void BecameLive(Console&) {}

 private:
  void Deliver(Console& con, const ScriptKey& key);
  void LoadScriptFor(int scene);

  RunOptions options_;
  KeyFeeder feeder_;
  int scene_ = 0;
  int scenes_played_ = 0;
  bool live_ = true;
  bool has_keyboard_ = false;
  bool script_done_ = false;
  int dump_index_ = 0;
};

// Runs the demonstration in the chosen host and returns the exit code. Writes one-line
// notices to standard error.
int RunWithHost(const RunOptions& options);

}  // namespace kx
