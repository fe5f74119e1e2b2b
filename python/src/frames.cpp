// Frames as Python iterates them: a program stepped on the C++ player a frame at a time, each
// frame the screen at that moment, keys handed in between, and a closed or dropped iterator
// cancelling the program with its stack unwound.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "binding.h"
#include "player/player.h"
#include "screen.h"

namespace kx::python {

namespace {

// One frame: the iterator's console while the iterator is at it, or a copy of the console
// kept when the frame was copied or was the last one given.
class PyFrame {
 public:
  // at_ is read from the member step_, the argument having been moved from, so step_ must stay
  // declared before at_. Time and index are copied here and remain readable when the screen no
  // longer is.
  PyFrame(const Console& con, std::shared_ptr<const uint64_t> step)
      : live_(&con), step_(std::move(step)), at_(*step_), seconds_(con.seconds()),
        index_(con.frame_count()) {}

  // A frozen copy wins over the live console. Otherwise the iterator's count must still equal at_:
  // a frame made at step 1 throws once the count is 2, rather than show a later screen under its
  // old time. pybind11 turns the logic_error into a RuntimeError.
  const Console& console() const {
    if (frozen_) return *frozen_;
    if (*step_ != at_) {
      throw std::logic_error(
          "this frame has passed: the iterator has stepped on since (frame.copy() keeps one)");
    }
    return *live_;
  }
  // Copies the whole console, going through console(), so a frame that has already passed throws
  // here instead of storing the wrong screen.
  void Freeze() {
    if (!frozen_) frozen_ = std::make_shared<const Console>(console());
  }
  // Copying a frame that is already frozen shares its stored console, which is const, so no second
  // copy of the screen is made.
  PyFrame Copy() const {
    PyFrame copy = *this;
    copy.Freeze();
    return copy;
  }
  double seconds() const { return seconds_; }
  int64_t index() const { return index_; }

 private:
  const Console* live_;
  std::shared_ptr<const uint64_t> step_;  // the iterator's step count
  uint64_t at_;                           // the step this frame is of
  std::shared_ptr<const Console> frozen_;
  double seconds_;
  int64_t index_;
};

const char* StateName(PlayerState state) {
  switch (state) {
    case PlayerState::kNotStarted: return "not_started";
    case PlayerState::kRunning: return "running";
    case PlayerState::kWaitingForKey: return "waiting_for_key";
    case PlayerState::kFinished: return "finished";
    case PlayerState::kFailed: return "failed";
    case PlayerState::kCancelled: return "cancelled";
  }
  // Reached for a value outside the enumerators; the switch has no default, which lets compilers
  // warn when a new state is left out.
  return "unknown";
}

class FrameIterator {
 public:
  // Takes the console for this run: players goes up here and Release takes it down again. The cast
  // reads the member console_object_, not the argument, which has been moved from. The player's
  // lambda captures this, so the iterator can't be copied or moved.
  FrameIterator(py::object console, Program program)
      : console_object_(std::move(console)),
        console_(console_object_.cast<PyConsole*>()),
        program_(std::move(program)) {
    console_->Free();
    ++console_->players;
    hosted_.emplace(console_->con, keys_);
    player_ = std::make_unique<Player>(console_->con, [this](Console& con) {
      // Just the keys are set, so keys sent from Python and autoplay scripts loaded by a scene
      // reach the same ScriptKeys.
      program_.body(con, RunContext{.keys = &keys_});
    });
  }
  ~FrameIterator() { Release(); }
  FrameIterator(const FrameIterator&) = delete;
  FrameIterator& operator=(const FrameIterator&) = delete;

  // Gives one frame for each call. When the program finishes during a step, that last screen is
  // still returned, and the following call raises StopIteration.
  py::object Next() {
    Enter();
    if (!player_ || player_->done()) {
      Release();
      throw py::stop_iteration();
    }
    // Counting before the step makes every earlier live frame stale while the console changes
    // under it.
    ++*step_;
    try {
      const Running running(*console_);
      // Declared after running, so it is destroyed first and the GIL is held again by the time
      // running goes.
      py::gil_scoped_release unlocked;
      // Steps at least once, then on through frames not meant to be seen. For scene(5), showing()
      // is false while the current scene is 1 to 4, so the first frame returned belongs to scene
      // 5. The done() test stops the loop if the program ends before that.
      do {
        player_->StepFrame();
      } while (!player_->done() && !program_.showing());
    } catch (...) {
      busy_ = false;
      Release();
      throw;
    }
    busy_ = false;
    if (player_->state() == PlayerState::kCancelled) {
      Release();
      throw py::stop_iteration();
    }
    // The iterator keeps its own reference so that Release can freeze this frame if Python still
    // holds it.
    last_ = py::cast(PyFrame(console_->con, step_));
    return last_;
  }

  void SendKey(const std::string& name) {
    const PcKey key = KeyNamed(name);
    Enter();
    // Enter serves here as a test that no other thread is stepping. The GIL is held through
    // PressKey, so the flag can drop at once, before the throw below could leave it set.
    busy_ = false;
    if (!player_ || player_->done()) throw std::logic_error("send_key: the program has ended");
    player_->PressKey(key);
  }

  // Cancels a program still going, its stack unwound, and gives the console back.
  void Close() {
    Enter();
    // Cancelling here lets the program unwind without the GIL; through Release alone it would
    // unwind with the GIL held.
    if (player_ && !player_->done()) {
      const Running running(*console_);
      py::gil_scoped_release unlocked;
      player_->Cancel();
    }
    busy_ = false;
    Release();
  }

  std::string state() const { return StateName(player_ ? player_->state() : ended_); }
  PyConsole& console() const { return *console_; }

 private:
  // Only one step at a time: another thread may call in while a step runs without the GIL.
  void Enter() {
    // Test and set both happen under the GIL, so two threads can't both get past.
    if (busy_) throw std::logic_error("the frame iterator is already stepping its program");
    busy_ = true;
  }

  // A null player_ marks the iterator as released, so later calls return at once and players is
  // lowered a single time.
  void Release() {
    if (!player_) return;
    // Has to be read before the reset below, after which state() answers from ended_.
    ended_ = player_->done() ? player_->state() : PlayerState::kCancelled;
    // Goes before hosted_, so a program being unwound still has its host and its keys.
    player_.reset();  // cancels a program still going
    hosted_.reset();
    // The last frame given stays readable after the end, the console then being the
    // caller's again; frames before it have passed.
    if (last_ && last_.ref_count() > 1) last_.cast<PyFrame&>().Freeze();
    // Must follow Freeze, which reads through console() and would find the frame already passed.
    ++*step_;
    last_ = py::object();
    --console_->players;
  }

  py::object console_object_;  // the console lives at least as long as its iterator
  // Points into console_object_, so it is valid for as long as that reference is held.
  PyConsole* console_;
  Program program_;
  // Declared ahead of hosted_ and player_, which both use it, so it is destroyed after them.
  ScriptKeys keys_;
  std::optional<HostedBy> hosted_;
  std::unique_ptr<Player> player_;
  // Shared with the frames, which may outlive the iterator and still need a count to compare with.
  std::shared_ptr<uint64_t> step_ = std::make_shared<uint64_t>(0);
  py::object last_;
  bool busy_ = false;
  PlayerState ended_ = PlayerState::kCancelled;
};

}  // namespace

// Accessors that need the screen go through PyFrame::console() and so raise on a passed frame,
// whereas time, index and repr work from stored values.
void BindFrames(py::module_& m) {
  py::class_<Program>(m, "Program",
                      "A program to run on a console: a routine with its options, a scene or "
                      "the whole demonstration, for frames(), play() and record().")
      .def_readonly("name", &Program::name)
      .def("__repr__",
           [](const Program& p) { return "<kelvorantix.Program " + p.name + ">"; });

  py::class_<PyFrame> frame(m, "Frame",
                            "The screen at one frame of a program's run, while the iterator is "
                            "at it; copy() keeps it for later.");
  frame
      .def_property_readonly("time", &PyFrame::seconds,
                             "the emulated time of the frame, seconds since the console began")
      .def_property_readonly("index", &PyFrame::index,
                             "the console's frame count at it, 70 per emulated second")
      .def_property_readonly(
          "mode", [](const PyFrame& f) { return f.console().mode(); }, "the screen mode, 0, 8 or 9")
      .def_property_readonly(
          "columns", [](const PyFrame& f) { return f.console().columns(); }, "text columns")
      .def_property_readonly(
          "rows", [](const PyFrame& f) { return f.console().rows(); }, "text rows")
      .def(
          "cells", [](const PyFrame& f) { return CellRows(f.console()); },
          "The text screen as rows of Cell, top to bottom; [] in a graphics mode.")
      .def(
          "cell",
          [](const PyFrame& f, int row, int column) { return TextCells(f.console()).at(row, column); },
          py::arg("row"), py::arg("column"),
          "The Cell at row, column, counted from 0; IndexError outside the grid.")
      .def(
          "grid_bytes", [](const PyFrame& f) { return GridBytes(f.console()); },
          "The text grid as video memory holds it: each cell's code page 437 code, then its "
          "attribute byte (blink * 128 + background * 16 + foreground), row after row.")
      .def(
          "picture",
          [](const PyFrame& f, PictureAspect aspect) { return PictureOf(f.console(), aspect); },
          py::arg("aspect") = PictureAspect::kNative,
          "The screen as the EGA card shows it at this frame, blink phase included: an RGB "
          "Picture, 640 x 350 (640 x 200 in mode 8) or 640 x 480 for PictureAspect.DISPLAY.")
      .def("copy", &PyFrame::Copy, "This frame kept, readable after the iterator steps on.")
      .def("__repr__", [](const PyFrame& f) {
        // to_string writes six decimals, so index 70 at 1 second reads "<kelvorantix.Frame 70 at
        // 1.000000 s>".
        return "<kelvorantix.Frame " + std::to_string(f.index()) + " at " +
               std::to_string(f.seconds()) + " s>";
      });
  DefText(frame, [](const PyFrame& f) -> const Console& { return f.console(); });

  // __iter__ and __enter__ return the same Python object, so no second iterator arises. __exit__
  // returns None, which lets an exception from the with block carry on after the close.
  py::class_<FrameIterator>(m, "Frames",
                            "The frames of a program run on the C++ player, one per 1/70 s "
                            "of emulated time, the last when the program ends. close() (or "
                            "dropping it, or leaving a with block) cancels the program.")
      .def(py::init<py::object, Program>(), py::arg("con"), py::arg("program"))
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &FrameIterator::Next)
      .def("send_key", &FrameIterator::SendKey, py::arg("name"),
           "A key press for the program's next ask, by the name key scripts use ('Enter', "
           "'Esc', 'PgDn', 'x').")
      .def("close", &FrameIterator::Close,
           "Cancels the program where it stands (its C++ stack unwound) and gives the console "
           "back; closing again does nothing.")
      .def("__enter__", [](py::object self) { return self; })
      .def("__exit__", [](FrameIterator& it, py::args) { it.Close(); })
      .def_property_readonly("state", &FrameIterator::state,
                             "not_started, running, waiting_for_key (its latest ask for a key "
                             "found none), finished, failed or cancelled")
      .def_property_readonly(
          "console", [](const FrameIterator& it) -> PyConsole& { return it.console(); },
          py::return_value_policy::reference_internal, "the console it plays on");
}

}  // namespace kx::python
