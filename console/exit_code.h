// The exit codes of every program run on the machine, in one list: what a StopRun carries,
// what a run ends with and what kelvorantix-demo and kelvorantix-fx return.
#pragma once

namespace kx {

// Unscoped, so that a code goes into StopRun and out of main as the int it is.
enum ExitCode : int {
  kDone = 0,          // the run came to its end
  kOutputFailed = 1,  // a recording, a dump, the trace or the printed screen was not written
  kUsage = 2,         // a bad command line, text or key script, or nothing to show the run in
  kIdleStop = 3,      // a headless run waited for a key with none left to give
  kGoneAway = 129,    // the terminal or the display went away under the run, as on a hang-up
  kBreak = 130,       // broken off by the user or by a stop signal
  kFatal = 255,       // the fatal error report was shown, or a routine refused a value
};

}  // namespace kx
