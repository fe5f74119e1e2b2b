// A program played live in the terminal or a window through the frame loop, and recorded
// headless through the Recorder, as kelvorantix-fx plays and records an effect.
#include <pybind11/stl.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding.h"
#include "console/keys.h"
#include "console/shown_text.h"
#include "live/frame_loop.h"
#include "player/player.h"
#include "record/recorder.h"
#include "terminal/view.h"
#include "window/view.h"

namespace kx::python {

namespace {

// The console taken for a run, given back however the run ends.
class Taken {
 public:
  // The count goes up after Free() has returned: if Free() throws, no object was built, the
  // destructor does not run and players is unchanged.
  explicit Taken(PyConsole& console) : console_(console), con_(console.Free()) {
    ++console_.players;
  }
  ~Taken() { --console_.players; }
  Taken(const Taken&) = delete;
  Taken& operator=(const Taken&) = delete;
  Console& con() { return con_; }

 private:
  PyConsole& console_;
  Console& con_;
};

// BindLive fills this by position, so the order of the fields must match its braces. scale and
// fullscreen reach a window alone.
struct ViewChoice {
  std::string frontend;
  std::string title;
  bool mute;
  int scale;
  bool fullscreen;
};

// The caller owns the view returned. *terminal is set for a terminal view and left as it was for a
// window, so the caller starts it at null.
std::unique_ptr<FrameView> OpenView(const ViewChoice& choice, std::vector<std::string>* notices,
                                    TerminalView** terminal) {
  std::string frontend = choice.frontend;
  if (frontend == "auto") {
    frontend = TerminalAvailable() ? "terminal" : WindowAvailable() ? "window" : "";
    if (frontend.empty()) Fail(Failure::kView, "play: no terminal or window to play in");
  }
  std::string error;
  if (frontend == "terminal") {
    auto view = TerminalView::Open({.title = choice.title, .mute = choice.mute}, &error);
    if (!view) Fail(Failure::kView, "play: " + error);
    *terminal = view.get();
    return view;
  }
  if (frontend == "window") {
    auto view = WindowView::Open({.title = choice.title,
                                  .scale = choice.scale,
                                  .fullscreen = choice.fullscreen,
                                  .mute = choice.mute},
                                 &error);
    if (!view) Fail(Failure::kView, "play: " + error);
    if (!view->sound_notice().empty()) notices->push_back(view->sound_notice());
    return view;
  }
  throw py::value_error("play: frontend '" + ShownText(frontend) +
                        "' is not auto, terminal or window");
}

RecordOptions RecordOptionsOf(std::vector<std::string> files, std::pair<int, int> size,
                              std::string title) {
  RecordOptions options;
  options.files = std::move(files);
  options.size = {size.first, size.second};
  options.title = std::move(title);
  return options;
}

// The notices the views had for the user, told on Python's standard error once the view
// has given the terminal back.
void Tell(const std::vector<std::string>& notices) {
  py::object err = py::module_::import("sys").attr("stderr");
  for (const std::string& notice : notices) err.attr("write")("kelvorantix: " + notice + "\n");
}

// The recorder is made first, so a recording that cannot start fails before the console is taken
// or a view opens. The program then runs with the GIL released, and whatever it throws is held
// until the recording is finished, the view closed and the notices printed.
void Play(const Program& program, PyConsole& console, const ViewChoice& choice,
          std::vector<std::string> record, std::pair<int, int> record_size) {
  std::optional<Recorder> recorder;
  if (!record.empty()) {
    recorder.emplace(RecordOptionsOf(std::move(record), record_size, choice.title));
    if (!recorder->ok()) Fail(Failure::kRecord, "play: " + recorder->error());
  }
  Taken taken(console);
  std::vector<std::string> notices;
  TerminalView* terminal = nullptr;
  std::unique_ptr<FrameView> view = OpenView(choice, &notices, &terminal);
  std::exception_ptr ended;
  std::string unwritten;
  {
    // Locals die in reverse order: the loop, the host and the keys go first, then the GIL is taken
    // back, and Running ends with it held.
    const Running running(console);
    py::gil_scoped_release unlocked;
    ScriptKeys keys;
    const HostedBy hosted(taken.con(), keys);
    FrameLoop loop(taken.con(), view.get());
    if (recorder) loop.SetFrameObserver(recorder->Observer());
    try {
      loop.Run([&](Console& con) { program.body(con, {.view = &loop, .keys = &keys}); });
    } catch (...) {
      ended = std::current_exception();
    }
    // Finish runs after a failed program too. If it fails without leaving a message, the
    // recorder's own error is used.
    if (recorder && !recorder->Finish(taken.con(), &unwritten) && unwritten.empty()) {
      unwritten = recorder->error();
    }
    // terminal points into view, so its notices are copied before the reset below.
    if (terminal != nullptr) {
      const auto& told = terminal->notices();
      notices.insert(notices.end(), told.begin(), told.end());
    }
    view.reset();  // the terminal or the desktop back as they were
  }
  Tell(notices);
  // The program's exception goes before a recording error; when both happened, the recording's is
  // not raised.
  if (ended) std::rethrow_exception(ended);
  if (!unwritten.empty()) Fail(Failure::kRecord, "play: " + unwritten);
}

// Records the program headless, as fast as the machine goes. A wait for a key with no key
// left to come ends the run once it has lasted wait_limit seconds of emulated time.
void Record(const Program& program, PyConsole& console, std::vector<std::string> files,
            std::pair<int, int> size, const std::string& title, const std::string& script,
            double wait_limit) {
  std::string refusal;
  const auto scripted = ParseKeyScript(script, &refusal);
  if (!scripted) throw py::value_error("record: keys: " + refusal);
  Recorder recorder(RecordOptionsOf(std::move(files), size, title));
  if (!recorder.ok()) Fail(Failure::kRecord, "record: " + recorder.error());
  Taken taken(console);
  Console& con = taken.con();
  ScriptKeys keys;
  // The script starts at the console's present time, which need not be zero on a console used
  // before.
  keys.Load(*scripted, con.now());
  const HostedBy hosted(con, keys);
  std::string error;
  bool written = false;
  {
    const Running running(console);
    py::gil_scoped_release unlocked;
    Player player(con, [&](Console& c) { program.body(c, {.keys = &keys}); });
    double waiting_since = -1;  // emulated seconds, -1 while the program is not waiting
    bool started = false;
    while (!player.done() && !recorder.failed()) {
      const PlayerState state = player.StepFrame();
      // Frames stepped while the program is not showing are left out and do not count towards the
      // wait limit. A program that ends unshown still gets its last frame recorded.
      if (!program.showing() && !player.done()) continue;
      recorder.Frame(con);
      started = true;
      // The wait is timed while no key is left in the script or the console's queue; other frames
      // reset it. With wait_limit 2, a wait first seen at 5.0 s is cancelled on the first waiting
      // frame at 7.0 s or later. The loop then goes on until the player is done.
      if (state != PlayerState::kWaitingForKey || !keys.empty() || con.keys_queued()) {
        waiting_since = -1;
      } else if (waiting_since < 0) {
        waiting_since = con.seconds();
      } else if (con.seconds() - waiting_since >= wait_limit) {
        player.Cancel();
      }
    }
    // A run that recorded nothing still gets one frame, the console's present screen.
    if (!started) recorder.Frame(con);
    written = recorder.Finish(con, &error);
  }
  if (!written) Fail(Failure::kRecord, "record: " + error);
}

}  // namespace

// No argument has a default, so the Python caller must pass them all. _record binds Record
// directly, so the names must follow Record's parameter order; its files may be given by position,
// while everything after con in _play is by keyword.
void BindLive(py::module_& m) {
  m.def(
      "_play",
      [](const Program& program, PyConsole& console, const std::string& frontend,
         const std::string& title, bool mute, int scale, bool fullscreen,
         std::vector<std::string> record, std::pair<int, int> record_size) {
        Play(program, console, {frontend, title, mute, scale, fullscreen}, std::move(record),
             record_size);
      },
      py::arg("program"), py::arg("con"), py::kw_only(), py::arg("frontend"), py::arg("title"),
      py::arg("mute"), py::arg("scale"), py::arg("fullscreen"), py::arg("record"),
      py::arg("record_size"));
  m.def("_record", &Record, py::arg("program"), py::arg("con"), py::arg("files"),
        py::kw_only(), py::arg("size"), py::arg("title"), py::arg("keys"), py::arg("wait_limit"));
}

}  // namespace kx::python
