// The demonstration's run around a console: its options, the key script with its delivery
// rule, the fast-forward to a start scene, the screen dumps and the idle stop, in front of
// the live view the run is watched in (if any).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/write_dump.h"
#include "console/console.h"
#include "console/key_feeder.h"
#include "console/keys.h"
#include "demo/scene_watcher.h"
#include "live/live_view.h"
#include "record/recording.h"
#include "runner/frontend_kind.h"

namespace kx {

struct RunOptions {
  FrontendKind frontend = FrontendKind::kAuto;
  std::vector<ScriptKey> keys;  // from --keys
  bool autoplay = false;
  bool loop = false;
  int start_scene = 1;
  std::optional<double> clock;  // --clock, seconds since midnight
  Speed speed;
  std::string dump_dir;
  DumpLook dump_look;
  std::string trace_file;
  std::vector<std::string> trace_ops;
  std::string font8_file;
  std::string font14_file;
  bool mute = false;
  int scale = 0;  // 0: fit the display
  bool fullscreen = false;
  bool verbose = false;  // the libraries' own complaints on standard error
  RecordOptions record;  // --record, --record-size
};

// The console's host for a run of the demonstration. It feeds scripted keys, writes the
// dumps, keeps track of the scene and stops a run that waits for a key when none is left.
// With a live view it passes every call on to the view, keeping the view in fast-forward
// through the scenes before the start scene and naming the scene in its title; a view has a
// keyboard, so a run with one never stops for want of scripted keys.
class Session : public Host, public SceneWatcher {
 public:
  explicit Session(const RunOptions& options, LiveView* view = nullptr);
  ~Session() override;

  void OnFrame(Console& con) override;
  void OnIdlePoll(Console& con, bool polling) override;
  int64_t IdleQuietUntil(const Console& con) override;
  void OnScene(Console& con, int scene) override;

  // False while the scenes before the start scene run unseen and unheard.
  bool live() const { return live_; }
  int scene() const { return scene_; }
  // How many scenes have begun so far, counting every run of a loop.
  int scenes_played() const { return scenes_played_; }
  const RunOptions& options() const { return options_; }
  // Called after the program ends, to write the final dump and wait for the dumps written
  // behind the run. On failure returns false with the reason.
  bool Finish(Console& con, std::string* error);
  static constexpr int64_t kIdleStopUnits = 60 * kUnitsPerSecond;

 protected:
  // Called at every scene change, after the view has heard of it.
  virtual void SceneChanged(Console&, int) {}

 private:
  // Puts the view in fast-forward while the run is not live, and out of it when it is.
  void SyncView(Console& con);
  void Deliver(Console& con, const ScriptKey& key);
  void LoadScriptFor(int scene, int64_t now);

  RunOptions options_;
  LiveView* view_;
  bool view_fast_forward_ = false;
  KeyFeeder feeder_;
  int scene_ = 0;
  int scenes_played_ = 0;
  bool live_ = true;
  int dump_index_ = 0;
  DumpWriter dumps_;
};

// The title of a live view at a scene: the program's name, and while the run is live the
// scene's number and name.
std::string DemoTitle(int scene, bool live);

// Runs the demonstration in the chosen host and returns the exit code. Writes one-line
// notices to standard error.
int RunWithHost(const RunOptions& options);

}  // namespace kx
