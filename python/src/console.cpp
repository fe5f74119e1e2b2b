// kx.Console: the whole emulated PC, its console operations and what its screen shows.
#include <pybind11/stl.h>

#include <optional>
#include <string>

#include "binding.h"
#include "console/cp437.h"
#include "console/shown_text.h"
#include "screen.h"

namespace kx::python {

namespace {

// Builds the Python Console class over PyConsole. A call first has its arguments turned into C++
// values, then passes one of three gates: Free for operations that take emulated time, Between for
// keys, Read for looking. Operations behind Free then mark the console with Running and let go of
// the GIL while the emulation works. The counts players and running are what the gates test; they
// are plain ints, so they may be changed only with the GIL held, which fixes the order of the
// locals in each operation.
ConsoleOptions OptionsOf(double start_clock, const std::string& speed, double idle_limit_seconds,
                         bool control_codes) {
  ConsoleOptions options;
  options.start_clock = start_clock;
  const std::optional<Speed> parsed = ParseSpeed(speed);
  // Thrown before any PyConsole exists, so a bad speed leaves no half-made object behind.
  if (!parsed) {
    throw py::value_error("Console: speed '" + ShownText(speed) +
                          "' is not xt, at, 386, max or a factor from 0.01 to 100");
  }
  options.speed = *parsed;
  options.idle_limit_seconds = idle_limit_seconds;
  options.control_codes = control_codes;
  return options;
}

// A text for PutText and PutLine: UTF-8 in, the code page's bytes out, refused as the
// options face refuses a routine's text.
std::string Cp437Of(const char* operation, const std::string& utf8, Unmapped unmapped) {
  std::string error;
  // The result can be shorter than the input: é is two bytes in UTF-8, C3 A9, and one in code page
  // 437, 82 hex. A refused text gives no value, and the reason is in error.
  std::optional<std::string> text = Utf8ToCp437(utf8, unmapped, &error);
  if (!text) {
    throw py::value_error(std::string(operation) + ": text: " + error +
                          " (unmapped=kx.Unmapped.REPLACE shows '?')");
  }
  // The move is spelled out because *text is not a local variable's name, and returning it plainly
  // would copy the string.
  return std::move(*text);
}

// An operation that takes emulated time, run with the interpreter free for other threads.
template <class Result, class... Args>
auto Timed(Result (Console::*operation)(Args...)) {
  // The lambda's parameters are taken from the member function's signature, so pybind11 converts
  // and checks the arguments before the body runs, and the py::arg names at each use must match
  // them in number and order. The pattern matches non-const members only.
  return [operation](PyConsole& self, Args... args) {
    // Must come before Running: Free refuses a console whose running count is above 0, so a mark
    // set first would make the call refuse itself.
    Console& con = self.Free();
    const Running running(self);
    // Declared last so that it is destroyed first: the GIL is back before Running lowers its
    // count, also when the operation throws.
    py::gil_scoped_release unlocked;
    // The result is made while the GIL is free, so it has to be a plain C++ value; pybind11 turns
    // it into a Python object after the lambda has returned.
    return (con.*operation)(args...);
  };
}

}  // namespace

// The strictest gate. Between two steps of a frame iterator players is 1 and running is 0: Read
// and Between let a call through, and this one refuses it, since the operation would use up time
// that belongs to the program being played.
Console& PyConsole::Free() {
  Read();
  if (players > 0) {
    throw std::logic_error(
        "the console is running a program for a frame iterator or a live view: close that "
        "first");
  }
  return con;
}

// The answer holds only as long as the caller keeps the GIL; once it is let go, another thread may
// start a step, so the reference should not be kept for later.
const Console& PyConsole::Read() const {
  if (running > 0) throw std::logic_error("the console is running a program on another thread");
  return con;
}

// Tests the same as Read but hands out a console that can be changed. It leaves out the players
// test on purpose: a key is usually meant for the very program being played.
Console& PyConsole::Between() {
  Read();
  return con;
}

// The enums must be bound before this runs: defaults such as Unmapped::kRefuse and
// PictureAspect::kNative are turned into Python objects as the methods are defined, which fails
// for a type pybind11 does not know yet.
void BindConsole(py::module_& m) {
  py::class_<PyConsole> cls(
      m, "Console",
      "The emulated PC: text video memory, the video BIOS, EGA graphics, the timer clock and the "
      "speaker. It starts in text mode at 80 x 25, light grey on black, its clock at 0 seconds "
      "of emulated time; nothing in it reads the wall clock.");
  cls.def(py::init([](double start_clock, const std::string& speed, double idle_limit_seconds,
                      bool control_codes) {
            return std::make_unique<PyConsole>(
                OptionsOf(start_clock, speed, idle_limit_seconds, control_codes));
          }),
          "start_clock: the time of day at start-up, seconds since midnight.\n"
          "speed: the modelled PC, xt, at, 386, max, or a factor of the AT's speed from 0.01 "
          "to 100.\n"
          "idle_limit_seconds: with no host, how long a routine may wait for a key with no "
          "queued key left before KeyWaitTimeout (0 at once, float('inf') never).\n"
          "control_codes: put_text and put_line act on the control codes (7, 9 to 13, 28 to "
          "31) as a program's PRINT does; False draws them as their glyphs.",
          py::kw_only(), py::arg("start_clock") = 0.0, py::arg("speed") = "at",
          py::arg("idle_limit_seconds") = 60.0, py::arg("control_codes") = true);

  cls.def("set_screen_mode", Timed(&Console::SetScreenMode), py::arg("mode"),
          "Mode 0 (text), 8 (640 x 200, 16 colours) or 9 (640 x 350 EGA).")
      .def("set_text_size", Timed(&Console::SetTextSize), py::arg("columns"), py::arg("rows"),
           "The text grid: 40 or 80 columns, 25 or 43 rows (mode 9 also 43, mode 8 25).")
      .def(
          "set_colors",
          [](PyConsole& self, std::optional<int16_t> fore, std::optional<int16_t> back) {
            // None has already become an empty optional here, and a number outside int16_t, such
            // as 40000, has been refused with a TypeError.
            Console& con = self.Free();
            const Running running(self);
            py::gil_scoped_release unlocked;
            con.SetColors(fore, back);
          },
          py::arg("fore") = py::none(), py::arg("back") = py::none(),
          "The text colours; None keeps one as it is.")
      .def("clear_screen", Timed(&Console::ClearScreen), "Clears the screen in the colours set.")
      .def("locate_cursor", Timed(&Console::LocateCursor), py::arg("row"), py::arg("column"),
           "The cursor to row, column, from 1.")
      .def(
          "put_text",
          [](PyConsole& self, const std::string& text, Unmapped unmapped) {
            // Converted before the console is touched and while the GIL is held, so a refused text
            // prints nothing and leaves the cursor where it was.
            std::string cp437 = Cp437Of("put_text", text, unmapped);
            Console& con = self.Free();
            const Running running(self);
            py::gil_scoped_release unlocked;
            con.PutText(cp437);
          },
          py::arg("text"), py::kw_only(), py::arg("unmapped") = Unmapped::kRefuse,
          "Prints the UTF-8 text at the cursor, in code page 437.")
      .def(
          "put_line",
          [](PyConsole& self, const std::string& text, Unmapped unmapped) {
            std::string cp437 = Cp437Of("put_line", text, unmapped);
            Console& con = self.Free();
            const Running running(self);
            py::gil_scoped_release unlocked;
            con.PutLine(cp437);
          },
          py::arg("text"), py::kw_only(), py::arg("unmapped") = Unmapped::kRefuse,
          "Prints the UTF-8 text at the cursor and ends the line.")
      .def("screen_char_at", Timed(&Console::ScreenCharAt), py::arg("row"), py::arg("column"),
           "The code page 437 code on the screen at row, column, from 1.")
      .def(
          "poll_key",
          [](PyConsole& self) {
            Console& con = self.Free();
            // Declared outside the inner block so that it outlives it: the bytes object below may
            // be made only once the GIL is held again.
            std::string key;
            {
              const Running running(self);
              py::gil_scoped_release unlocked;
              key = con.PollKey();
            }
            // Bytes made from the string's length, so the leading 0 of an extended key survives:
            // Up gives 0 and 72.
            return py::bytes(key);
          },
          "The next key in the buffer as its bytes (two for an extended key: 0 and its scan "
          "code), b'' when none is there.")
      .def("wait_seconds", Timed(&Console::WaitSeconds), py::arg("seconds"),
           "Waits that many whole seconds, or until a key; 0 until a key.")
      .def("clock_seconds", Timed(&Console::ClockSeconds),
           "The time of day by the timer clock, seconds since midnight.")
      .def("play_tone", Timed(&Console::PlayTone), py::arg("frequency"), py::arg("duration"),
           "A speaker tone; duration in timer ticks (18.2 a second).")
      .def("seed_random", Timed(&Console::SeedRandom), py::arg("seed"), "Seeds random_unit().")
      .def("random_unit", Timed(&Console::RandomUnit), "A random number from 0 up to 1.")
      .def("peek_video", Timed(&Console::PeekVideo), py::arg("offset"),
           "A byte of text video memory.")
      .def("poke_video", Timed(&Console::PokeVideo), py::arg("offset"), py::arg("value"),
           "Writes a byte of text video memory.")
      .def(
          "press_key",
          [](PyConsole& self, const std::string& name) { self.Between().PressKey(KeyNamed(name)); },
          py::arg("name"),
          "Puts a key into the keyboard buffer now, by the name key scripts use: Enter Esc Space "
          "Tab Backspace Up Down Left Right PgUp PgDn Home End Ins Del F1 to F12 Shift, or one "
          "printable character.")
      .def(
          "queue_keys", [](PyConsole& self, const std::string& script) { self.Between().QueueKeys(script); },
          py::arg("script"),
          "Queues a key script ('Space@2 Enter'): each key comes once the program has waited "
          "for a key that many seconds (1 by default); KEY@=S at S seconds since the start, "
          "KEY@+S that long after the key before. A bad script is a ValueError naming the "
          "token, and queues nothing.");

  // These readers take the PyConsole as const and keep the GIL throughout, so they work between
  // two steps of a playing program.
  cls.def_property_readonly(
         "mode", [](const PyConsole& self) { return self.Read().mode(); }, "the screen mode, 0, 8 or 9")
      .def_property_readonly(
          "columns", [](const PyConsole& self) { return self.Read().columns(); }, "text columns")
      .def_property_readonly(
          "rows", [](const PyConsole& self) { return self.Read().rows(); }, "text rows")
      .def_property_readonly(
          "cursor", [](const PyConsole& self) {
            // Both numbers belong to the same moment, as no other thread can step the console
            // between the two reads.
            return py::make_tuple(self.Read().cursor_row(), self.Read().cursor_column());
          },
          "the cursor's row and column, from 1")
      .def_property_readonly(
          "seconds", [](const PyConsole& self) { return self.Read().seconds(); },
          "emulated seconds since the console was made")
      .def_property_readonly(
          "frame_count", [](const PyConsole& self) { return self.Read().frame_count(); },
          "display frames so far, 70 per emulated second")
      .def(
          "cells", [](const PyConsole& self) { return CellRows(self.Read()); },
          "The text screen as rows of Cell, top to bottom; [] in a graphics mode.")
      .def(
          "grid_bytes", [](const PyConsole& self) { return GridBytes(self.Read()); },
          "The text grid as video memory holds it: each cell's code page 437 code, then its "
          "attribute byte (blink * 128 + background * 16 + foreground), row after row.")
      .def(
          "picture",
          [](PyConsole& self, PictureAspect aspect) {
            const Console& con = self.Read();
            // Taken after Read, which would otherwise refuse this very call. While the picture is
            // being made the mark turns away calls from other threads.
            const Running running(self);
            return PictureOf(con, aspect);
          },
          py::arg("aspect") = PictureAspect::kNative,
          "The screen as the EGA card shows it now, an RGB Picture.");
  // The return type is written out because a lambda would otherwise deduce Console by value and
  // try to copy the whole console.
  DefText(cls, [](const PyConsole& self) -> const Console& { return self.Read(); });
}

}  // namespace kx::python
