// What a console's screen gives Python, from the console itself or from a frame: its cells,
// its text with colours, and its picture through the buffer protocol.
#pragma once

#include <pybind11/pybind11.h>

#include "binding.h"
#include "console/cells.h"
#include "display/screen_picture.h"
#include "fields.h"
#include "text/screen_text.h"

namespace kx::python {

// A picture Python reads without a copy: memoryview, numpy and Pillow see height x width x 3
// bytes, RGB, rows top to bottom.
struct PyPicture {
  Picture picture;
};

// The cells as rows of kx.Cell, top to bottom.
py::list CellRows(const Console& con);
// The text grid as video memory holds it: for each cell its code page 437 code and its
// attribute byte (blink * 128 + background * 16 + foreground), row after row.
py::bytes GridBytes(const Console& con);
PyPicture PictureOf(const Console& con, PictureAspect aspect);
void BindScreen(py::module_& m);

// Defines `text(**options)` on a class whose `get` gives its console: ScreenAsText's options
// as keyword arguments.
template <class Class, class Get, class... T>
void DefTextWith(py::class_<Class>& cls, Get get, const Field<ScreenTextOptions, T>&... fields) {
  const auto build = BuilderOf(fields...);
  cls.def(
      "text",
      [get, build](const Class& self, T... values) {
        return ScreenAsText(get(self), build(std::move(values)...));
      },
      Keep("The text screen as text, one line a row each ending in a newline: the glyphs in "
           "UTF-8 and, unless plain, the colours as SGR escapes, each coloured line ending in "
           "a reset. A graphics mode has no text (ValueError); take a picture.\n\nKeyword "
           "arguments:" +
           FieldsDoc(fields...)),
      py::kw_only(), Keyword(fields)...);
}

template <class Class, class Get>
void DefText(py::class_<Class>& cls, Get get) {
  using O = ScreenTextOptions;
  DefTextWith(
      cls, get, F("depth", &O::depth, "ColourDepth of the SGR colour escapes"),
      F("plain", &O::plain, "the glyphs alone, without colours"),
      F("top", &O::top, "the area's first row, from 1"),
      F("left", &O::left, "the area's first column, from 1"),
      F("bottom", &O::bottom, "the area's last row; 0 the screen's last"),
      F("right", &O::right, "the area's last column; 0 the screen's last"),
      F("ground", &O::ground,
        "the attribute of the screen's empty ground (0x07, light grey on black)"),
      F("terminal_ground", &O::terminal_ground,
        "cells on the ground's background take the terminal's own background, and text on "
        "them in the ground's foreground the terminal's own text colour"),
      F("keep_ground_fore", &O::keep_ground_fore,
        "with terminal_ground, text in the ground's foreground keeps its colour"),
      F("trim", &O::trim, "leave out the blanks on the ground's background at each line's end"));
}

}  // namespace kx::python
