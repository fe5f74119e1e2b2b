// Records what a program's own run shows into any of the recordings' files (MP4, WebM, GIF,
// WAV, asciicast), fed either from the loop that steps a Player or from a live view's frame
// observer:
//
//   kx::Recorder recorder({.files = {"marquee.gif"}, .size = {640, 480}});
//   if (!recorder.ok()) return fail(recorder.error());     // nothing was written
//   kx::Player player(con, program);
//   while (!player.done()) {
//     player.StepFrame();
//     recorder.Frame(con);                                  // the first frame starts it
//   }
//   if (!recorder.Finish(con, &error)) return fail(error);
//
//   view->SetFrameObserver(recorder.Observer());            // or: what a view shows
//
// Each file is whole or absent: it is written under a temporary name and takes its own name
// when finished. A run broken off midway still finishes playable files: Finish them after
// the break.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "../console/console.h"
#include "recording.h"

namespace kx {

class Recorder {
 public:
  // The options are checked now (formats known, places writable, no file named twice); a
  // recorder refused writes nothing, and error() says why in one line.
  explicit Recorder(RecordOptions options);
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  bool ok() const { return recording_.has_value(); }

  // The screen after a step of the program: the first call starts the recording with it.
  // Each frame boundary is one recorded frame; the frames a step passed over repeat the one
  // before them.
  void Frame(const Console& con);
  // Starts the recording with the screen at this moment, between two frames, unless it has
  // started: for a run whose recording begins at a moment of its own (a scene), fed by
  // Frame or the observer after it. Its first frame is the one the moment falls in.
  void Start(const Console& con);
  // For a live view's SetFrameObserver: every frame the view shows, for as long as the
  // recorder lives; the first starts the recording a frame before it, as the view showed
  // nothing until then. Once started (Start), each call is one Frame: so a headless loop's
  // observer feeds it too. A write that fails ends the run with StopRun (exit code 1 and
  // the reason).
  std::function<void(const Console&)> Observer();

  // Ends every file with the screen as it is now and gives each its own name. Returns
  // false with a one-line reason when something could not be written (or the recorder was
  // refused); its files are then gone.
  bool Finish(Console& con, std::string* error);

  // Refused, or a write failed: the program should stop feeding it.
  bool failed() const { return !ok() || recording_->failed(); }
  const std::string& error() const { return ok() ? recording_->error() : refusal_; }
  // Emulated seconds recorded so far.
  double seconds() const { return ok() ? recording_->seconds() : 0; }

 private:
  std::optional<Recording> recording_;
  std::string refusal_;
};

}  // namespace kx
