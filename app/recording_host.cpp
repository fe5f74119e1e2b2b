#include "app/recording_host.h"

#include <functional>
#include <string>
#include <vector>

#include "app/machine.h"
#include "demo/demo.h"
#include "live/frame_loop.h"
#include "live/stop_signals.h"
#include "record/progress.h"
#include "record/recorder.h"

namespace kx {

namespace {

// The session of a headless recording: the recording begins with the start scene.
class RecordingSession : public Session {
 public:
  RecordingSession(const RunOptions& options, Recorder& recorder)
      : Session(options), recorder_(recorder), observe_(recorder.Observer()), progress_(stderr) {}

  void Begin(Console& con) {
    if (live()) recorder_.Start(con);
  }

  // Each frame of the run, once it is live, goes to the recorder.
  void Record(const Console& con) {
    if (!live()) return;
    observe_(con);
    progress_.Update(scene(), SceneTitle(scene()), con.seconds() - scene_start_,
                     recorder_.seconds());
  }

 protected:
  void SceneChanged(Console& con, int) override {
    scene_start_ = con.seconds();
    // The scenes before the start scene run unrecorded; the recording begins with it.
    if (live()) recorder_.Start(con);
  }

 private:
  Recorder& recorder_;
  std::function<void(const Console&)> observe_;
  ProgressLine progress_;
  double scene_start_ = 0;
};

}  // namespace

int RunHeadlessRecording(const RunOptions& options) {
  Machine machine;
  std::string error;
  if (!OpenMachine(options, machine, &error)) {
    Tell()(error);
    return ExitCode::kUsage;
  }
  Console& con = *machine.con;
  const StopSignals stop_signals;
  Recorder recorder(options.record);
  if (!recorder.ok()) {
    // The command line's check passed: a place that became unwritable since.
    Tell()(recorder.error());
    return ExitCode::kOutputFailed;
  }
  RunEnd end;
  {
    // Ctrl+C and SIGTERM end the run at a frame; the recordings are finished after it.
    RecordingSession host(options, recorder);
    FrameLoop frames(con);
    frames.SetFrameObserver([&host](const Console& shown) { host.Record(shown); });
    host.Begin(con);
    RunOnMachine(machine, host, frames, false, end);
  }
  if (!recorder.Finish(con, &error)) {
    end.code = ExitCode::kOutputFailed;
    end.message = error;
  }
  Tell().End(end, false);
  return end.code;
}

}  // namespace kx
