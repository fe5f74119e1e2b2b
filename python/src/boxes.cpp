// The windows and boxes: framed boxes and their shadows, lines of text in them, saved and
// restored areas and the scrolling text window.
#include "effects/options.h"
#include "routine.h"

namespace kx::python {

// Gives Python the BoxLine type and then six routines that draw, fill, save, restore or scroll
// parts of the text screen. BoxLine comes first, with a conversion from tuples, because box_text
// takes its lines as BoxLine or as pairs. Each routine goes to DefRoutine as the C++ function with
// its Python name, its help and pointers to the fields of its options struct. The alias O is
// scoped to a block, so the same short name stands for a different struct in each.
void BindBoxes(py::module_& m) {
  py::class_<BoxLine>(m, "BoxLine", "One line of box_text: its colour code and its text.")
      .def(py::init([](int clr, std::string text) { return BoxLine{clr, std::move(text)}; }),
           py::arg("clr") = BoxLine{}.clr, py::arg("text") = "")
      .def(py::init([](const py::tuple& pair) {
             // Checked before the two reads below, so a tuple of three is refused rather than cut
             // short, and one of one is never read past its end.
             if (pair.size() != 2) throw py::value_error("BoxLine: a pair (clr, text) is needed");
             return BoxLine{pair[0].cast<int>(), pair[1].cast<std::string>()};
           }),
           py::arg("pair"), "From a pair (clr, text).")
      .def_readwrite("clr", &BoxLine::clr, "foreground * 16 + background")
      .def_readwrite("text", &BoxLine::text, "the text, UTF-8")
      .def("__repr__", [](const BoxLine& line) {
        // The text goes through Python's own repr, so quotes and control characters come out
        // escaped: BoxLine(clr=241, text='Hi').
        return "BoxLine(clr=" + std::to_string(line.clr) +
               ", text=" + py::repr(py::str(line.text)).cast<std::string>() + ")";
      });
  // Converts by calling BoxLine with the tuple as its single argument: the (clr, text) constructor
  // cannot take a tuple as an int, so the pair constructor gets it. If that one throws, pybind11
  // drops the error and reports an argument mismatch, a TypeError, instead.
  py::implicitly_convertible<py::tuple, BoxLine>();

  {
    using O = TextBoxOptions;
    // The colour code has the foreground in the high part, the reverse of the attribute byte in
    // video memory: white 15 on blue 1 is 15 * 16 + 1 = 241 here, but 1 * 16 + 15 = 31 in
    // grid_bytes.
    DefRoutine(m, "text_box", &TextBox,
               "Draws a framed box with its interior, and a shadow and a title if asked.",
               F("top", &O::top, "the top row, from 1"), F("left", &O::left, "the left column"),
               F("bottom", &O::bottom, "the bottom row"), F("right", &O::right, "the right column"),
               F("border", &O::border, "Border of the frame"),
               F("clr", &O::clr, "the frame's colours, foreground * 16 + background"),
               F("panel_back", &O::panel_back, "the interior's background"),
               F("shadow_no", &O::shadow_no, "0 no shadow, else the shadow style 1 to 3"),
               F("shadow_pos", &O::shadow_pos, "Corner the shadow falls towards"),
               F("title", &O::title, "the title, UTF-8; '' none"),
               F("title_pos", &O::title_pos, "Edge the title sits on"),
               F("title_clr", &O::title_clr, "the title's colours"),
               F("unmapped", &O::unmapped, kUnmapped));
  }
  {
    using O = BoxShadowOptions;
    DefRoutine(m, "box_shadow", &BoxShadow, "Draws a box's shadow.",
               F("top", &O::top, "the box's top row"), F("left", &O::left, "its left column"),
               F("bottom", &O::bottom, "its bottom row"), F("right", &O::right, "its right column"),
               F("shadow_no", &O::shadow_no, "the shadow style 1 to 3"),
               F("shadow_pos", &O::shadow_pos, "Corner the shadow falls towards"),
               F("in_rows", &O::in_rows, "the box's interior rows"),
               F("in_columns", &O::in_columns, "the box's interior columns"));
  }
  {
    using O = BoxTextOptions;
    // Each line brings its own clr, so there is no colour option for the whole call.
    DefRoutine(m, "box_text", &BoxText, "Writes lines of text inside a box, each in its colours.",
               L("lines", &O::lines, "BoxLine or (clr, text) pairs, in order"),
               F("top", &O::top, "the box's top row"), F("left", &O::left, "its left column"),
               F("bottom", &O::bottom, "its bottom row"), F("right", &O::right, "its right column"),
               F("text_row", &O::text_row, "BoxRow where the first line goes"),
               F("align", &O::align, "Align: CENTRE or LEFT"),
               F("unmapped", &O::unmapped, kUnmapped));
  }
  {
    using O = SaveTextAreaOptions;
    DefRoutine(m, "save_text_area", &SaveTextArea, "Saves an area of the screen in a slot.",
               F("slot", &O::slot, "0 to 6"), F("top", &O::top, "the area's top row"),
               F("left", &O::left, "its left column"), F("bottom", &O::bottom, "its bottom row"),
               F("right", &O::right, "its right column"));
  }
  {
    using O = RestoreTextAreaOptions;
    // Takes no position: the slot's area is the one save_text_area was given, so it cannot be put
    // back elsewhere.
    DefRoutine(m, "restore_text_area", &RestoreTextArea,
               "Puts back the area saved in a slot where it was.", F("slot", &O::slot, "0 to 6"));
  }
  {
    using O = ScrollTextWindowOptions;
    // Lasts until Esc, so a scripted run needs an Esc among its keys.
    DefRoutine(m, "scroll_text_window", &ScrollTextWindow,
               "Shows the lines in the window; Up, Down, PgUp and PgDn scroll until Esc.",
               L("lines", &O::lines, "the lines, UTF-8, the first shown first"),
               F("clr", &O::clr, "foreground * 16 + background"),
               F("top", &O::top, "the window's top row"), F("left", &O::left, "its left column"),
               F("bottom", &O::bottom, "its bottom row"), F("right", &O::right, "its right column"),
               F("unmapped", &O::unmapped, kUnmapped));
  }
}

}  // namespace kx::python
