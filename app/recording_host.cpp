#include "app/recording_host.h"

#include <string>
#include <vector>

#include "app/machine.h"
#include "demo/demo.h"
#include "live/frame_loop.h"
#include "live/stop_signals.h"
#include "record/progress.h"
#include "record/recording.h"

namespace kx {

namespace {

// The session of a headless recording: the recording begins with the start scene.
class RecordingSession : public Session {
 public:
  RecordingSession(const RunOptions& options, Recording& recording)
      : Session(options), recording_(recording), progress_(stderr) {}

  void Begin(Console& con) {
    if (live()) recording_.Start(con);
  }

  // Each frame of the run, once it is live, goes to the recording.
  void Record(const Console& con) {
    if (!live()) return;
    recording_.Frame(con);
    if (recording_.failed()) throw StopRun{ExitCode::kOutputFailed, recording_.error()};
    progress_.Update(scene(), SceneTitle(scene()), con.seconds() - scene_start_,
                     recording_.seconds());
  }

 protected:
  void SceneChanged(Console& con, int) override {
    scene_start_ = con.seconds();
    // The scenes before the start scene run unrecorded; the recording begins with it.
    if (live()) recording_.Start(con);
  }

 private:
  Recording& recording_;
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
  Recording recording(options.record);
  RunEnd end;
  {
    // Ctrl+C and SIGTERM end the run at a frame; the recordings are finished after it.
    RecordingSession host(options, recording);
    FrameLoop frames(con);
    frames.SetFrameObserver([&host](const Console& shown) { host.Record(shown); });
    host.Begin(con);
    RunOnMachine(machine, host, frames, false, end);
  }
  if (!recording.Finish(con, &error)) {
    end.code = ExitCode::kOutputFailed;
    end.message = error;
  }
  Tell().End(end, false);
  return end.code;
}

}  // namespace kx
