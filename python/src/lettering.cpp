// The lettering routines: centred, typed, shot, coloured, blinking and big letters, the
// screen filled and the marquee's lights.
#include "effects/options.h"
#include "routine.h"

namespace kx::python {

// Publishes the lettering routines as Python functions, one block for each, with O naming that
// routine's options struct inside its own braces. F ties a keyword to a struct member and its help
// text. The compiler can't see a keyword paired with the wrong member, so check the two against
// each other when editing. Defaults aren't repeated here, since Keyword in fields.h reads them
// from a default-constructed struct. A new routine also needs its C++ name in kRoutines in
// errors.cpp, or its refusals won't become OptionsError.
void BindLettering(py::module_& m) {
  {
    using O = CenterPrintOptions;
    // row has two meanings: with Axis.COLUMN it holds the column to print in, as the centring then
    // settles the rows.
    DefRoutine(m, "center_print", &CenterPrint, "Prints the text centred on a row or a column.",
               L("text", &O::text, "the text, UTF-8"),
               F("mode", &O::mode, "Mode: TEXT sets both colours, GRAPHICS the foreground"),
               F("direction", &O::direction, "Axis: centred along a ROW or down a COLUMN"),
               F("fore", &O::fore, "colour 0 to 15"),
               F("back", &O::back, "background colour"),
               F("row", &O::row, "the row for Axis.ROW; the column for Axis.COLUMN"),
               F("unmapped", &O::unmapped, kUnmapped));
  }
  {
    using O = TeleTypeOptions;
    // The two steps set the path of the text: from row 5, column 10, a row_step of 1 and a
    // column_step of 0 put "ABC" on rows 5, 6 and 7 of column 10.
    DefRoutine(m, "tele_type", &TeleType,
               "Types the text a character at a time, each a step on from the one before.",
               L("text", &O::text, "the text, UTF-8"),
               F("mode", &O::mode, "Mode: TEXT sets both colours, GRAPHICS the foreground"),
               F("fore", &O::fore, "colour 0 to 15"),
               F("back", &O::back, "background colour"), F("row", &O::row, "the first row"),
               F("column", &O::column, "the first column"),
               F("row_step", &O::row_step, "added to the row after each character"),
               F("column_step", &O::column_step, "added to the column after each character"),
               F("pause", &O::pause, "seconds after each character"),
               F("unmapped", &O::unmapped, kUnmapped));
  }
  {
    using O = ShootLetterOptions;
    // Which positions count depends on the direction. Up and down flights run from from_row to
    // to_row, with from_column placing the first letter; left and right flights stay on from_row
    // and run from from_column towards to_column.
    DefRoutine(
        m, "shoot_letter", &ShootLetter, "Shoots the letters one by one to their places.",
               L("text", &O::text, "the text, UTF-8"),
        F("direction", &O::direction, "Direction the letters fly"),
        F("fore", &O::fore, "colour 0 to 15"),
        F("from_row", &O::from_row, "where every flight starts (the row of every flight left "
                                    "or right)"),
        F("to_row", &O::to_row, "where the letters land (down and up)"),
        F("from_column", &O::from_column,
          "the first letter's column (down, up); every flight's start (left, right)"),
        F("to_column", &O::to_column, "the reference column of the landing letters (left, right)"),
        F("spacing", &O::spacing, "blank columns between neighbouring letters"),
        F("pause", &O::pause, "seconds after each step of a flight"),
        F("unmapped", &O::unmapped, kUnmapped));
  }
  {
    using O = FillItOptions;
    // Takes no text, so there is no unmapped keyword either. random_back has a meaning with
    // Mode.TEXT alone.
    DefRoutine(m, "fill_it", &FillIt, "Fills the screen with random characters and colours.",
               F("mode", &O::mode, "Mode of the screen"),
               F("random_back", &O::random_back, "with Mode.TEXT: random backgrounds, not black"));
  }
  {
    using O = MarqueeOptions;
    // Ends on a key press, so a caller stepping it through Frames has to use send_key, or close
    // the iterator to stop it.
    DefRoutine(m, "marquee", &Marquee,
               "Runs marquee lights round the area's edge until a key is pressed.",
               F("direction", &O::direction, "Turn of the lights"),
               F("fore", &O::fore, "colour 0 to 15"), F("back", &O::back, "background colour"),
               F("top", &O::top, "the area's top row"), F("left", &O::left, "its left column"),
               F("bottom", &O::bottom, "its bottom row"), F("right", &O::right, "its right column"));
  }
  {
    using O = ColorPrintOptions;
    // Unlike center_print, row and column are both plain positions here, whichever Axis is chosen.
    DefRoutine(m, "color_print", &ColorPrint,
               "Prints the text in colours, along a row or down a column.",
               L("text", &O::text, "the text, UTF-8"),
               F("direction", &O::direction, "Axis: along a ROW or down a COLUMN"),
               F("fore", &O::fore, "colour 0 to 15"),
               F("back", &O::back, "background colour"), F("row", &O::row, "the row"),
               F("column", &O::column, "the column"), F("unmapped", &O::unmapped, kUnmapped));
  }
  {
    using O = BlinkItOptions;
    // Like marquee, it goes on until a key arrives; pause sets the blink's pace and not its
    // length.
    DefRoutine(m, "blink_it", &BlinkIt, "Blinks the text until a key is pressed.",
               L("text", &O::text, "the text, UTF-8"),
               F("fore", &O::fore, "colour 0 to 15"),
               F("back", &O::back, "background colour"), F("row", &O::row, "the row"),
               F("column", &O::column, "the column"),
               F("pause", &O::pause, "seconds between shown and hidden"),
               F("unmapped", &O::unmapped, kUnmapped));
  }
  {
    using O = BigFontOptions;
    // The two sizes scale differently: x_size 3 makes each glyph column 2 * 3 = 6 pixels wide,
    // while y_size 3 makes each row 3 + 1 = 4 high. By the same sums a y_size of 0 still gives
    // rows one pixel high, but an x_size of 0 gives columns no width. Positions and spacing are in
    // pixels, not text cells.
    DefRoutine(m, "big_font", &BigFont,
               "Big letters from the ROM font, drawn with filled boxes in a graphics mode.",
               L("text", &O::text, "the text, UTF-8"),
               F("fore", &O::fore, "colour 0 to 15"),
               F("edge", &O::edge, "the colour of the half-width edge after each run of set bits"),
               F("x", &O::x, "pixel position of the first letter's left edge"),
               F("y", &O::y, "pixel position of its top"),
               F("x_size", &O::x_size, "each glyph column is 2 * x_size pixels wide"),
               F("y_size", &O::y_size, "each glyph row is y_size + 1 pixels high"),
               F("spacing", &O::spacing, "pixels between letters"),
               F("y_step", &O::y_step, "added to y after each letter"),
               F("unmapped", &O::unmapped, kUnmapped));
  }
}

}  // namespace kx::python
