// The library's exceptions as Python's: a routine's refusal of its options is a ValueError
// naming the routine and the field, a break is KeyboardInterrupt, the console's fatal errors
// and the other failures are classes of the module.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "binding.h"
#include "console/exit_code.h"
#include "console/font_file.h"
#include "console/keys.h"
#include "console/runtime.h"
#include "console/shown_text.h"

namespace kx::python {

namespace {

// The routines whose options refusals begin "Routine: ", as the options face words them.
constexpr std::array<std::string_view, 23> kRoutines = {
    "CenterPrint", "TeleType",     "ShootLetter",      "FillIt",       "Marquee",
    "ColorPrint",  "BlinkIt",      "BigFont",          "TextBox",      "BoxShadow",
    "BoxText",     "SaveTextArea", "RestoreTextArea",  "ScrollTextWindow",
    "OpenWindow",  "ScrollClear",  "SplitClear",       "FadeOut",      "SlideClear",
    "MoveText",    "ScrollMessage", "ScrollCredits",   "Delay"};

// Tells a routine's refusal from other fatal errors by the start of the text, case included. For
// "TextBox: bottom 30 is outside rows 1 to 25" the name takes 7 characters and the two at offset 7
// are ": ", so it matches. The size test comes first because compare() throws when its offset lies
// past the end of the string. A routine absent from kRoutines has its refusals raised as plain
// FatalError.
bool IsOptionsRefusal(const std::string& where) {
  for (std::string_view routine : kRoutines) {
    if (where.size() > routine.size() + 1 && where.compare(0, routine.size(), routine) == 0 &&
        where.compare(routine.size(), 2, ": ") == 0) {
      return true;
    }
  }
  return false;
}

// The options face's hint names the C++ spelling of the way out; a Python caller writes it
// as a keyword.
std::string InPythonTerms(std::string text) {
  // Both spellings are literal copies of text, so if the wording of the C++ hint changes, find()
  // no longer matches and the message goes out unaltered.
  constexpr std::string_view kCpp = ".unmapped = kx::Unmapped::kReplace";
  constexpr std::string_view kPython = "unmapped=kx.Unmapped.REPLACE";
  if (const auto at = text.find(kCpp); at != std::string::npos) {
    text.replace(at, kCpp.size(), kPython);
  }
  return text;
}

// These stay null until BindErrors fills them. Each pointer keeps the reference that NewClass got
// on creating the class, so the class outlives a deletion of its name from the module.
PyObject* fatal_error = nullptr;
PyObject* refusal_error = nullptr;
PyObject* key_wait_timeout = nullptr;
PyObject* font_file_error = nullptr;
PyObject* stop_run = nullptr;
PyObject* view_error = nullptr;
PyObject* record_error = nullptr;

// Raises an instance of the class with the message and the attributes given.
void Raise(PyObject* type, const std::string& message,
           std::initializer_list<std::pair<const char*, py::object>> attributes) {
  // The instance is built by calling the class, because PyErr_SetString would leave no object to
  // hang the attributes on before the error is raised.
  py::object error = py::reinterpret_borrow<py::object>(type)(message);
  for (const auto& [name, value] : attributes) error.attr(name) = value;
  PyErr_SetObject(type, error.ptr());
}

// Rethrows the exception to sort it by type. One that matches no handler leaves this function
// again, and pybind11 then offers it to the next translator, which is how ordinary C++ exceptions
// still get their usual Python classes.
void Translate(std::exception_ptr thrown) {
  try {
    std::rethrow_exception(thrown);
  } catch (const FatalError& e) {
    const bool refusal = IsOptionsRefusal(e.where());
    // A refusal's message is where() alone, since that text already names routine and field; other
    // fatal errors use the full what().
    Raise(refusal ? refusal_error : fatal_error, refusal ? InPythonTerms(e.where()) : e.what(),
          {{"name", py::str(e.name())}, {"where", py::str(e.where())}});
  } catch (const StopRun& e) {
    if (e.exit_code == ExitCode::kBreak) {
      // A break has to be KeyboardInterrupt so that Python's own Ctrl+C handling applies; it
      // carries no exit_code.
      PyErr_SetString(PyExc_KeyboardInterrupt, e.message.c_str());
      return;
    }
    Raise(stop_run, e.message, {{"exit_code", py::int_(e.exit_code)}});
  } catch (const KeyWaitTimeout& e) {
    PyErr_SetString(key_wait_timeout, e.what());
  } catch (const FontFileError& e) {
    PyErr_SetString(font_file_error, e.what());
  }
}

// The base may be one class or a tuple of them. The module takes a reference of its own, leaving
// the returned one to the static pointer.
PyObject* NewClass(py::module_& m, const char* name, py::handle bases, const char* doc) {
  const std::string qualified = std::string("kelvorantix.") + name;
  PyObject* type = PyErr_NewExceptionWithDoc(Keep(qualified), doc, bases.ptr(), nullptr);
  if (type == nullptr) throw py::error_already_set();
  m.add_object(name, py::handle(type));
  return type;
}

}  // namespace

void BindErrors(py::module_& m) {
  fatal_error = NewClass(m, "FatalError", PyExc_RuntimeError,
                         "A console operation refused a value while a routine ran (str() names "
                         "the error, the operation and the value). Attributes: name, the error "
                         "alone ('Illegal function call'); where, the operation and the value.");
  // With two bases, both except FatalError and except ValueError catch it. fatal_error has to be
  // created first, being one of them.
  refusal_error = NewClass(
      m, "OptionsError", py::make_tuple(py::handle(fatal_error), py::handle(PyExc_ValueError)),
      "A routine refused one of its options before drawing anything: a ValueError whose "
      "message names the routine and the field ('TextBox: bottom 30 is outside rows 1 to 25').");
  key_wait_timeout = NewClass(m, "KeyWaitTimeout", PyExc_TimeoutError,
                              "A routine waited for a key with no host and no queued key left, "
                              "for the console's idle_limit_seconds of emulated time.");
  font_file_error = NewClass(m, "FontFileError", PyExc_OSError,
                             "A console font file could not be read; the message names the file "
                             "and the package it comes from.");
  // Derives from Exception, which KeyboardInterrupt does not, so except Exception catches this
  // ending but lets a break through.
  stop_run = NewClass(m, "StopRun", PyExc_Exception,
                      "A live run ended other than by a break (which is KeyboardInterrupt): "
                      "exit_code as the programs' (1 an output not written, 3 a wait with no "
                      "key left, 129 the terminal or display gone away).");
  view_error = NewClass(m, "ViewError", PyExc_RuntimeError,
                        "No live view could be opened: no terminal, no display; the message "
                        "says why in one line.");
  record_error = NewClass(m, "RecordError", PyExc_OSError,
                          "A recording was refused (an unknown extension, a place that cannot "
                          "be written, a file named twice) or could not be written; no file "
                          "is left behind.");
  py::register_exception_translator(&Translate);
}

// Sets the Python error first and then throws, because error_already_set picks up whatever error
// is pending. The caller must hold the GIL.
void Fail(Failure kind, const std::string& reason) {
  PyErr_SetString(kind == Failure::kView ? view_error : record_error, reason.c_str());
  throw py::error_already_set();
}

// An unknown name becomes a ValueError, with a suggestion added when ClosestKeyName finds one:
// were that Enter for 'Entr', the text would end "(did you mean Enter?)".
PcKey KeyNamed(const std::string& name) {
  if (const auto key = KeyFromName(name)) return *key;
  std::string message = "unknown key '" + ShownText(name) + "'";
  if (const std::string closest = ClosestKeyName(name); !closest.empty()) {
    message += " (did you mean " + closest + "?)";
  }
  throw py::value_error(message);
}

// Gives the text a lifetime up to the end of the process. A deque doesn't move its elements when
// it grows at the end, so pointers handed out earlier stay valid; a vector would move short
// strings and leave them dangling.
const char* Keep(std::string text) {
  static std::deque<std::string> kept;
  return kept.emplace_back(std::move(text)).c_str();
}

}  // namespace kx::python
