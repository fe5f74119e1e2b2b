// The recordings of a run watched in a live view: they take each frame as the view shows
// it, from the first frame the view shows.
#pragma once

#include <optional>
#include <string>

#include "live/live_view.h"
#include "record/recorder.h"
#include "runner/teller.h"

namespace kx {

class LiveRecording {
 public:
  // Records nothing when record names no file.
  LiveRecording(const RecordOptions& record, LiveView& view);
  LiveRecording(const LiveRecording&) = delete;
  LiveRecording& operator=(const LiveRecording&) = delete;

  // Finishes the files after the run: the run's end, or kOutputFailed when a file could not
  // be written, with the reason as its message (a write that failed during the run already
  // ended it with that reason).
  void Finish(Console& con, RunEnd& end);

 private:
  std::optional<Recorder> recorder_;
};

}  // namespace kx
