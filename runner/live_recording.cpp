#include "runner/live_recording.h"

#include "console/exit_code.h"

namespace kx {

LiveRecording::LiveRecording(const RecordOptions& record, LiveView& view) {
  if (record.files.empty()) return;
  recording_.emplace(record);
  view.SetFrameObserver([this](const Console& con) {
    recording_->Observe(con);
    if (recording_->failed()) throw StopRun{ExitCode::kOutputFailed, recording_->error()};
  });
}

void LiveRecording::Finish(Console& con, RunEnd& end) {
  if (!recording_) return;
  std::string error;
  if (recording_->Finish(con, &error)) return;
  end.code = ExitCode::kOutputFailed;
  end.message = error;
}

}  // namespace kx
