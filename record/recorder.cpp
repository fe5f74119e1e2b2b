#include "record/recorder.h"

#include <utility>

#include "console/exit_code.h"

namespace kx {

Recorder::Recorder(RecordOptions options) {
  if (options.files.empty()) {
    refusal_ = "no file to record to";
    return;
  }
  if (!CheckRecordOptions(options, &refusal_)) {
    // The programs' check names their option; a program of one's own has none.
    const std::string option = "--record: ";
    if (refusal_.starts_with(option)) refusal_.erase(0, option.size());
    return;
  }
  recording_.emplace(std::move(options));
}

void Recorder::Frame(const Console& con) {
  if (failed()) return;
  if (!recording_->started()) {
    recording_->Start(con);
    return;
  }
  recording_->Frame(con);
}

void Recorder::Start(const Console& con) {
  if (!failed()) recording_->Start(con);
}

// A recording that could not open its files at Start stops the run at its first frame, as
// one whose write fails does.
std::function<void(const Console&)> Recorder::Observer() {
  return [this](const Console& con) {
    if (!ok()) return;
    if (!recording_->failed()) recording_->Observe(con);
    if (recording_->failed()) throw StopRun{ExitCode::kOutputFailed, recording_->error()};
  };
}

bool Recorder::Finish(Console& con, std::string* error) {
  if (!ok()) {
    *error = refusal_;
    return false;
  }
  return recording_->Finish(con, error);
}

}  // namespace kx
