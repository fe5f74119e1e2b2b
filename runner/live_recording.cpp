/*
 * Attaches a recorder to the view when files are named; Finish overwrites the run's code and
 * message if the recorder reports failure.
 */
#include "runner/live_recording.h"

#include "console/exit_code.h"

namespace kx {

LiveRecording::LiveRecording(const RecordOptions& record, LiveView& view) {
  if (record.files.empty()) return;
  recorder_.emplace(record);
  view.SetFrameObserver(recorder_->Observer());
}

void LiveRecording::Finish(Console& con, RunEnd& end) {
  if (!recorder_) return;
  std::string error;
  if (recorder_->Finish(con, &error)) return;
  end.code = ExitCode::kOutputFailed;
  end.message = error;
}

}  // namespace kx
