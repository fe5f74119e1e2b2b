// Builds the machine a run needs from the command line's options.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "app/trace.h"
#include "console/console.h"
#include "live/frame_loop.h"
#include "runner/teller.h"

namespace kx {

struct Machine {
  std::optional<Font> font8;
  std::optional<Font> font14;
  std::unique_ptr<TraceWriter> trace;
  std::unique_ptr<Console> con;
};

// Loads the fonts, opens the trace and creates the console, starting at the --clock time or
// the local time of day. On failure returns false with a one-line reason.
bool OpenMachine(const RunOptions& options, Machine& machine, std::string* error);

// After the program has ended with code: writes the final dump and closes the trace. An
// output that could not be written makes the code kOutputFailed (unless the run already
// failed otherwise) and adds its reason to the notices.
int FinishOutputs(Session& session, Machine& machine, int code, std::vector<std::string>& notices);

// Runs the demonstration (again and again with loop) through the frame loop behind the
// session, then writes the outputs: the end's code, its message (a fatal error's with the
// scene it came in; none when an output's failure, told in the notices, makes the code) and
// the outputs' notices.
void RunOnMachine(Machine& machine, Session& session, FrameLoop& frames, bool loop, RunEnd& end);

// The program's one-line messages.
const Teller& Tell();

}  // namespace kx
