// What the module's files share: the console as Python holds it, the programs the frame
// iterator and the live views run, and each file's part of the module.
#pragma once

#include <pybind11/pybind11.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_feeder.h"
#include "live/live_view.h"

namespace kx::python {

namespace py = pybind11;

// A console with what Python needs beside it: whether a frame iterator or a live view is
// running a program on it, when nothing else may take its time.
struct PyConsole {
  explicit PyConsole(const ConsoleOptions& options) : con(options) {}
  // The console for an operation that takes emulated time; refused while it is being played.
  Console& Free();
  // The console to look at; refused while a program runs on it without the GIL, when
  // another thread would read it halfway through a change.
  const Console& Read() const;
  // The console for a key handed in, between two steps.
  Console& Between();

  Console con;
  int players = 0;
  int running = 0;  // steps in progress on another thread's behalf
};

// Marks the console as running a program while the GIL is let go.
class Running {
 public:
  explicit Running(PyConsole& console) : console_(console) { ++console_.running; }
  ~Running() { --console_.running; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  PyConsole& console_;
};

// Scripted keys for a run, from behind the player as the console's host: each pressed as the
// key script's rule says, and the console told how long its polls need not be heard of, so
// that a busy wait between two keys costs little.
class ScriptKeys : public Host {
 public:
  // The keys to come from now on, in place of any not yet pressed.
  void Load(const std::vector<ScriptKey>& keys, int64_t now);

  void OnFrame(Console& con) override;
  void OnIdlePoll(Console& con, bool polling) override;
  int64_t IdleQuietUntil(const Console& con) override;
  bool empty() const { return feeder_.empty(); }

 private:
  KeyFeeder feeder_;
};

// The console's host for as long as it lives, the one before back after.
class HostedBy {
 public:
  HostedBy(Console& con, Host& host) : con_(con), before_(con.host()) { con.SetHost(&host); }
  ~HostedBy() { con_.SetHost(before_); }
  HostedBy(const HostedBy&) = delete;
  HostedBy& operator=(const HostedBy&) = delete;

 private:
  Console& con_;
  Host* before_;
};

// What a program's run has around it: the live view's loop it runs in (null in a frame
// iterator or a recording), for a program that shows only part of its run, and the run's
// scripted keys.
struct RunContext {
  LiveView* view = nullptr;
  ScriptKeys* keys = nullptr;
};

// A program to run on a console, a frame at a time or in a live view: a routine with its
// options, a scene, the whole demonstration. `showing` tells, after a step, whether the
// frames have begun that the program is about (a scene plays the scenes before it unseen).
struct Program {
  std::string name;
  std::function<void(Console&, const RunContext&)> body;
  std::function<bool()> showing = [] { return true; };
};

// Docstrings pybind11 keeps a pointer to: made once, they live as long as the module.
const char* Keep(std::string text);

// The PC key of a name as key scripts spell it, or ValueError naming it and the closest name.
PcKey KeyNamed(const std::string& name);

// Raises the module's exception of that kind with the one-line reason.
enum class Failure { kView, kRecord };
[[noreturn]] void Fail(Failure kind, const std::string& reason);

void BindErrors(py::module_& m);
void BindEnums(py::module_& m);
void BindConsole(py::module_& m);
void BindLettering(py::module_& m);
void BindBoxes(py::module_& m);
void BindTransitions(py::module_& m);
void BindFrames(py::module_& m);
void BindDemonstration(py::module_& m);
void BindLive(py::module_& m);

}  // namespace kx::python
