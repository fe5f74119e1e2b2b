// A headless run that records: every emulated frame and the tone log go to the recording
// as fast as the machine computes them.
#pragma once

#include <optional>
#include <string>

#include "app/session.h"
#include "live/live_view.h"
#include "record/recording.h"

namespace kx {

// Runs the demonstration headless into the recordings the options ask for and returns the
// exit code: that of the run, 1 when a recording could not be written (after a one-line
// error), 130 after Ctrl+C or SIGTERM with the recordings finished up to that moment.
int RunHeadlessRecording(const RunOptions& options);

// The recordings of a run watched in a live view, when the options ask for any: they take
// each frame as the view shows it, live, from the first frame of the start scene.
class LiveRecording {
 public:
  LiveRecording(const RunOptions& options, LiveView& view);
  LiveRecording(const LiveRecording&) = delete;
  LiveRecording& operator=(const LiveRecording&) = delete;

  // Finishes the files after the run. Returns the run's exit code, or 1 with the reason in
  // *message when a file could not be written.
  int Finish(Console& con, int code, std::string* message);

 private:
  std::optional<Recording> recording_;
};

}  // namespace kx
