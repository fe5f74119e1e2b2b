// The options' variants as Python enums, members in Python's capitals.
#include "binding.h"
#include "display/screen_picture.h"
#include "effects/options.h"
#include "text/cell_look.h"

namespace kx::python {

// Registers each option enum of the effects, text and display headers as its own Python class, in
// independent statements that share no state beyond the module. A name given to value() is what
// Python callers type, so renaming one breaks their scripts, while the C++ enumerator beside it
// can change freely. There is no export_values() call, so members are reached through their class,
// as in Mode.TEXT, and names such as UP or LEFT can recur in several enums without clashing.
// Because pybind11 converts a default argument when a function is defined, this has to run before
// any binding that uses one of these enums as a default.
void BindEnums(py::module_& m) {
  py::enum_<Mode>(m, "Mode", py::arithmetic(), "Text mode sets both colours; graphics mode the foreground only.")
      .value("TEXT", Mode::kText)
      .value("GRAPHICS", Mode::kGraphics);
  // The lettering routines take this under the keyword direction, a name that stands for a
  // Direction in shoot_letter and a Turn in marquee, so the three stay separate types.
  py::enum_<Axis>(m, "Axis", py::arithmetic(), "Along a row, or down a column one character below the other.")
      .value("ROW", Axis::kRow)
      .value("COLUMN", Axis::kColumn);
  py::enum_<Direction>(m, "Direction", py::arithmetic(), "A way letters fly, an area scrolls or text moves.")
      .value("UP", Direction::kUp)
      .value("DOWN", Direction::kDown)
      .value("LEFT", Direction::kLeft)
      .value("RIGHT", Direction::kRight);
  py::enum_<Turn>(m, "Turn", py::arithmetic(), "The way the marquee's lights run.")
      .value("CLOCKWISE", Turn::kClockwise)
      .value("ANTICLOCKWISE", Turn::kAnticlockwise);
  py::enum_<Border>(m, "Border", py::arithmetic(), "A text box's frame.")
      .value("SINGLE", Border::kSingle)
      .value("DOUBLE", Border::kDouble)
      .value("BLOCK", Border::kBlock)
      .value("ASTERISKS", Border::kAsterisks)
      .value("DOLLARS", Border::kDollars)
      .value("BLANK", Border::kBlank);
  py::enum_<Corner>(m, "Corner", py::arithmetic(), "The corner a shadow falls towards.")
      .value("NORTH_WEST", Corner::kNorthWest)
      .value("SOUTH_WEST", Corner::kSouthWest)
      .value("NORTH_EAST", Corner::kNorthEast)
      .value("SOUTH_EAST", Corner::kSouthEast);
  py::enum_<Edge>(m, "Edge", py::arithmetic(), "The edge a box's title sits on.")
      .value("TOP", Edge::kTop)
      .value("BOTTOM", Edge::kBottom);
  py::enum_<BoxRow>(m, "BoxRow", py::arithmetic(),
                    "Where box_text's first line goes: the interior's first row, or its second "
                    "with a blank row under the frame's top.")
      .value("FIRST", BoxRow::kFirst)
      .value("SECOND", BoxRow::kSecond);
  py::enum_<Align>(m, "Align", py::arithmetic(), "box_text's lines centred or from the left.")
      .value("CENTRE", Align::kCentre)
      .value("LEFT", Align::kLeft);
  // Capitals matter for the last member: in is a Python keyword, IN is an ordinary name.
  py::enum_<Clearing>(m, "Clearing", py::arithmetic(),
                      "scroll_clear's way: up, down, or split in two halves moving out from the "
                      "middle row or in towards it.")
      .value("UP", Clearing::kUp)
      .value("DOWN", Clearing::kDown)
      .value("OUT", Clearing::kOut)
      .value("IN", Clearing::kIn);
  // InPythonTerms in errors.cpp spells unmapped=kx.Unmapped.REPLACE as plain text, so renaming
  // REPLACE here needs the same change there.
  py::enum_<Unmapped>(m, "Unmapped", py::arithmetic(),
                      "A character code page 437 has no glyph for: refused (a ValueError naming "
                      "it and its place), or shown as '?'.")
      .value("REFUSE", Unmapped::kRefuse)
      .value("REPLACE", Unmapped::kReplace);
  // A Python name can't begin with a digit, hence XTERM256 for k256, and TRUE is legal where True
  // is reserved.
  py::enum_<ColourDepth>(m, "ColourDepth", py::arithmetic(),
                         "The SGR colours of a frame's text: the 16 ANSI colours, xterm's 256, "
                         "or 24-bit.")
      .value("ANSI16", ColourDepth::kAnsi16)
      .value("XTERM256", ColourDepth::k256)
      .value("TRUE", ColourDepth::kTrue);
  // Frame.picture has NATIVE as its default, which makes this one of the enums that must exist
  // before BindFrames runs.
  py::enum_<PictureAspect>(m, "PictureAspect", py::arithmetic(),
                           "A picture at the EGA card's own 640 x 350 (640 x 200 in mode 8), or "
                           "as the 4:3 monitor shows it, 640 x 480.")
      .value("NATIVE", PictureAspect::kNative)
      .value("DISPLAY", PictureAspect::kDisplay);
}

}  // namespace kx::python
