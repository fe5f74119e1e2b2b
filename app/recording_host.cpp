#include "app/recording_host.h"

#include <cstdio>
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
    if (recording_.failed()) throw StopRun{1, recording_.error()};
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
    std::fprintf(stderr, "kelvorantix-demo: %s\n", error.c_str());
    return 2;
  }
  Console& con = *machine.con;
  const StopSignals stop_signals;
  Recording recording(options.record);
  int code = 0;
  int ended = 0;
  int scene = 0;
  std::string message;
  std::vector<std::string> notices;
  {
    // Ctrl+C and SIGTERM end the run at a frame; the recordings are finished after it.
    RecordingSession host(options, recording);
    FrameLoop frames(con);
    frames.SetFrameObserver([&host](const Console& shown) { host.Record(shown); });
    con.SetHost(&host);
    host.Begin(con);
    frames.Run([&](Console& running) { code = RunDemonstration(running, &message, &host); });
    con.SetHost(nullptr);
    scene = host.scene();
    ended = FinishOutputs(host, machine, code, notices);
  }
  if (!recording.Finish(con, &error)) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", error.c_str());
    return 1;
  }
  if ((ended == 3 || code == kOutputFailed) && !message.empty())
    std::fprintf(stderr, "kelvorantix-demo: %s\n", message.c_str());
  for (const std::string& notice : notices) {
    std::fprintf(stderr, "kelvorantix-demo: %s\n", notice.c_str());
  }
  if (code == 255 && !message.empty()) {
    std::fprintf(stderr, "kelvorantix-demo: %s (scene %d)\n", message.c_str(), scene);
  }
  return ended;
}

LiveRecording::LiveRecording(const RunOptions& options, LiveView& view) {
  if (options.record.files.empty()) return;
  recording_.emplace(options.record);
  view.SetFrameObserver([this](const Console& con) {
    recording_->Observe(con);
    if (recording_->failed()) throw StopRun{1, recording_->error()};
  });
}

int LiveRecording::Finish(Console& con, int code, std::string* message) {
  if (!recording_) return code;
  std::string error;
  if (recording_->Finish(con, &error)) return code;
  *message = error;
  return 1;
}

}  // namespace kx
