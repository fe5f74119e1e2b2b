// The kelvorantix module: the console, the 23 routines with their options as keyword
// arguments, frames through the player, live views and recordings.
#include "binding.h"
#include "screen.h"

PYBIND11_MODULE(_kelvorantix, m) {
  using namespace kx::python;
  // The classes and functions say they are the package's, as Python's users name them,
  // rather than its extension module's.
  const py::object name = m.attr("__name__");
  m.attr("__name__") = "kelvorantix";
  m.doc() = "Kelvorantix Effects: 23 text-screen effect routines on an emulated PC console.";
  BindErrors(m);
  BindEnums(m);
  BindScreen(m);
  BindConsole(m);
  BindLettering(m);
  BindBoxes(m);
  BindTransitions(m);
  BindFrames(m);
  BindDemonstration(m);
  BindLive(m);
  m.attr("__name__") = name;
}
