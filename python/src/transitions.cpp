// The screen transitions: areas opened, scrolled, split, faded, slid and moved away, the
// scrolling message and credits, and the pause.
#include "effects/options.h"
#include "routine.h"

namespace kx::python {

// Each block gives O one meaning, the options of the routine defined in it. DefRoutine makes two
// Python functions from one field list: the routine, which runs at once on the console with the
// GIL released, and _program_ plus its name, which returns a Program to run later. The order of
// the fields is the order in which values reach the builder.
void BindTransitions(py::module_& m) {
  {
    using O = OpenWindowOptions;
    // All its fields are F, thus keyword-only: open_window(con, 0) raises TypeError, and the call
    // is open_window(con, lines=0).
    DefRoutine(m, "open_window", &OpenWindow, "Opens a blank window by scrolling the area.",
               F("direction", &O::direction, "Direction UP or DOWN: the way the area scrolls"),
               F("lines", &O::lines, "lines per scroll, 0 blanks at once"),
               F("top", &O::top, "the area's top row"), F("left", &O::left, "its left column"),
               F("bottom", &O::bottom, "its bottom row"), F("right", &O::right, "its right column"),
               F("pause", &O::pause, "seconds after every step"));
  }
  {
    using O = ScrollClearOptions;
    // The help names Clearing for direction, not the Direction of open_window: it has OUT and IN
    // besides UP and DOWN.
    DefRoutine(m, "scroll_clear", &ScrollClear, "Clears the area by scrolling it away.",
               F("direction", &O::direction, "Clearing: UP, DOWN, OUT or IN"),
               F("lines", &O::lines, "lines per scroll"), F("top", &O::top, "the area's top row"),
               F("left", &O::left, "its left column"), F("bottom", &O::bottom, "its bottom row"),
               F("right", &O::right, "its right column"),
               F("pause", &O::pause, "seconds after every step"));
  }
  {
    using O = SplitClearOptions;
    // The strips share one top and bottom, while each has its own left and right, so a change of
    // rows applies to all four together.
    DefRoutine(m, "split_clear", &SplitClear,
               "Clears four column strips over the same rows: 1 and 3 scroll up, 2 and 4 down.",
               F("top", &O::top, "the strips' top row"), F("bottom", &O::bottom, "their bottom row"),
               F("left1", &O::left1, "strip 1's left column"),
               F("right1", &O::right1, "its right column"),
               F("left2", &O::left2, "strip 2's left column"),
               F("right2", &O::right2, "its right column"),
               F("left3", &O::left3, "strip 3's left column"),
               F("right3", &O::right3, "its right column"),
               F("left4", &O::left4, "strip 4's left column"),
               F("right4", &O::right4, "its right column"),
               F("pause", &O::pause, "seconds after every step"));
  }
  {
    using O = FadeOutOptions;
    // pause is the sole option: no area can be given.
    DefRoutine(m, "fade_out", &FadeOut,
               "Fades a graphics screen to black through the palette, then clears it.",
               F("pause", &O::pause, "seconds after every palette step"));
  }
  {
    using O = SlideClearOptions;
    DefRoutine(m, "slide_clear", &SlideClear, "Clears the area by sliding it off to a side.",
               F("direction", &O::direction, "Direction LEFT or RIGHT"),
               F("top", &O::top, "the area's top row"), F("left", &O::left, "its left column"),
               F("bottom", &O::bottom, "its bottom row"), F("right", &O::right, "its right column"),
               F("pause", &O::pause, "seconds after every step"));
  }
  {
    using O = MoveTextOptions;
    // Unlike slide_clear this has a steps field: steps=3 asks for three moves of one column.
    DefRoutine(m, "move_text", &MoveText, "Moves the area's text a column at a time.",
               F("direction", &O::direction, "Direction LEFT or RIGHT"),
               F("top", &O::top, "the area's top row"), F("left", &O::left, "its left column"),
               F("bottom", &O::bottom, "its bottom row"), F("right", &O::right, "its right column"),
               F("steps", &O::steps, "one-column moves"),
               F("pause", &O::pause, "seconds after every step"));
  }
  {
    using O = ScrollMessageOptions;
    // message is an L, which picks the DefRoutine overload with a lead field: it goes before
    // py::kw_only(), so it may be given as scroll_message(con, "Hello", row=12) or as
    // message="Hello". The lead must stand ahead of the F fields for that overload to match.
    DefRoutine(m, "scroll_message", &ScrollMessage,
               "Runs the message through a one-row window until a key is pressed.",
               L("message", &O::message, "the message, UTF-8"),
               F("fore", &O::fore, "colour 0 to 15"), F("row", &O::row, "the window's row"),
               F("column", &O::column, "its first column"), F("width", &O::width, "its width"),
               F("pause", &O::pause, "seconds after every step"),
               F("unmapped", &O::unmapped, kUnmapped));
  }
  {
    using O = ScrollCreditsOptions;
    // The credits table is not an option here, so Python sets the pace and not the text.
    DefRoutine(m, "scroll_credits", &ScrollCredits, "Rolls the credits table up the screen.",
               F("pause", &O::pause, "seconds after every step"));
  }
  {
    using O = DelayOptions;
    // seconds is keyword-only although it is the one option: delay(con, seconds=2). The GIL is
    // free during the wait, so other Python threads can go on.
    DefRoutine(m, "delay", &Delay,
               "Waits until the seconds have passed by the time-of-day clock (0 or less: none).",
               F("seconds", &O::seconds, "how long"));
  }
}

}  // namespace kx::python
