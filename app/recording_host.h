// A headless run that records: every emulated frame and the tone log go to the recording
// as fast as the machine computes them.
#pragma once

#include "app/session.h"

namespace kx {

// Runs the demonstration headless into the recordings the options ask for and returns the
// exit code: that of the run, kOutputFailed when a recording could not be written (after a
// one-line error), kBreak after Ctrl+C or SIGTERM with the recordings finished up to that
// moment.
int RunHeadlessRecording(const RunOptions& options);

}  // namespace kx
