/*
 * Turns a console's screen into Python values in three forms: rows of cell objects, raw text-grid
 * bytes and an RGB picture. CellRows and GridBytes both size the grid through TextCells and copy
 * what they read, so their results do not follow the console afterwards. PictureOf draws with the
 * GIL released into a PyPicture, whose pixels Python reads through the buffer protocol. BindScreen
 * registers the classes behind the cells and the pictures.
 */
#include "screen.h"

#include <string>

#include "console/cp437.h"
#include "display/png.h"

namespace kx::python {

py::list CellRows(const Console& con) {
  const TextCells cells(con);
  // py::list(n) starts with n unset slots, so the loops must fill them all before Python sees the
  // list.
  py::list rows(cells.rows());
  for (int row = 0; row < cells.rows(); ++row) {
    py::list line(cells.columns());
    for (int column = 0; column < cells.columns(); ++column) {
      line[column] = py::cast(cells.at(row, column));
    }
    rows[row] = std::move(line);
  }
  return rows;
}

py::bytes GridBytes(const Console& con) {
  const TextCells cells(con);
  // Two bytes a cell, taken from the start of video memory: 25 rows of 80 columns make 4000 bytes.
  const auto size = static_cast<std::size_t>(cells.rows() * cells.columns() * 2);
  return py::bytes(reinterpret_cast<const char*>(con.video_memory().data()), size);
}

PyPicture PictureOf(const Console& con, PictureAspect aspect) {
  py::gil_scoped_release unlocked;
  return {ScreenPicture(con, aspect)};
}

// Neither class is given an __init__, so Python code cannot build one itself.
void BindScreen(py::module_& m) {
  py::class_<Cell>(m, "Cell", "One character cell of the text screen.")
      .def_property_readonly(
          "code", [](const Cell& c) { return c.code; }, "the code page 437 code, 0 to 255")
      .def_property_readonly(
          "character",
          [](const Cell& c) {
            std::string text;
            AppendUtf8(text, c.character);
            return text;
          },
          "the Unicode character of the code's glyph")
      .def_property_readonly(
          "fore", [](const Cell& c) { return c.fore; }, "the colour number, 0 to 15")
      .def_property_readonly(
          "back", [](const Cell& c) { return c.back; }, "the background colour, 0 to 7")
      .def_property_readonly(
          "blink", [](const Cell& c) { return c.blink; }, "shown in the blink's on frames only")
      .def("__eq__", [](const Cell& a, const Cell& b) { return a == b; })
      .def("__hash__",
           [](const Cell& c) {
             // The fields take separate bits: blink bit 0, back bits 1 to 3, fore 4 to 7, code
             // from 8. Code 65, fore 7, back 1 without blink gives 16640 + 112 + 2 = 16754.
             return (c.code << 8) | (c.fore << 4) | (c.back << 1) | (c.blink ? 1 : 0);
           })
      .def("__repr__", [](const Cell& c) {
        std::string character;
        AppendUtf8(character, c.character);
        return "Cell(code=" + std::to_string(c.code) + ", character=" +
               py::repr(py::str(character)).cast<std::string>() +
               ", fore=" + std::to_string(c.fore) + ", back=" + std::to_string(c.back) +
               ", blink=" + (c.blink ? "True" : "False") + ")";
      });

  py::class_<PyPicture>(m, "Picture", py::buffer_protocol(),
                        "An RGB picture of the screen: memoryview(picture) is height x width x "
                        "3 bytes, rows top to bottom, which numpy.asarray and Pillow read "
                        "without a copy.")
      .def_buffer([](PyPicture& p) {
        // Strides are in bytes: at width 640 a row is 1920 bytes, a pixel 3, a channel 1. The last
        // argument makes the buffer read-only.
        const auto width = static_cast<py::ssize_t>(p.picture.width);
        return py::buffer_info(p.picture.rgb.data(), 1, "B", 3,
                               {static_cast<py::ssize_t>(p.picture.height), width, py::ssize_t{3}},
                               {width * 3, py::ssize_t{3}, py::ssize_t{1}}, true);
      })
      .def_property_readonly(
          "width", [](const PyPicture& p) { return p.picture.width; }, "pixels across")
      .def_property_readonly(
          "height", [](const PyPicture& p) { return p.picture.height; }, "pixels down")
      .def(
          "save_png",
          [](const PyPicture& p, const std::string& path) {
            std::string error;
            bool written = false;
            {
              py::gil_scoped_release unlocked;
              written = WritePng(path, p.picture, &error);
            }
            // Setting a Python error needs the GIL, so this waits until the block above has taken
            // it back.
            if (!written) {
              PyErr_SetString(PyExc_OSError, error.c_str());
              throw py::error_already_set();
            }
          },
          py::arg("path"), "Writes the picture as a PNG file; OSError with the reason if not.")
      .def("__repr__", [](const PyPicture& p) {
        return "<kelvorantix.Picture " + std::to_string(p.picture.width) + " x " +
               std::to_string(p.picture.height) + ">";
      });
}

}  // namespace kx::python
