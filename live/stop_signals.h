// SIGINT, SIGTERM, SIGHUP and SIGQUIT ask a live view to stop at its next frame, so that a
// run ended by a session manager, `timeout` or a service stop ends the way a break does:
// the display given back, the sound device closed, the files written whole.
#pragma once

#include <string>

namespace kx {

// While at least one guard lives, the four signals only leave a request behind; the last
// guard to go puts back the handlers that were there before the first. A signal that comes
// while the run is already ending changes nothing, so the ending is never cut short.
// Guards may nest: a program keeps one around its whole run (to cover the writing of its
// files after the view has closed) while each view holds its own.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked to stop, 0 while none has. The request stays until the last
  // guard goes.
  static int Requested();
  // "stopped by SIGTERM" and the like.
  static std::string Describe(int signal);
};

// Ends the run as a break does (StopRun, exit code 130) once a stop signal has come. Live
// views call it at every frame and in every wait.
void StopIfSignalled();

}  // namespace kx
