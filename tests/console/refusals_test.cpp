// A refused value tells the error, the operation and the value; the error's name stays the
// one the program's report shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/console.h"

namespace kx {
namespace {

// One refused call and the exact text it must produce. The mode has to be 0, 8 or 9, since
// SetScreenMode refuses others.
struct RefusalCase {
  std::string name;
  int mode;
  std::function<void(Console&)> call;
  // The full what() text: the error's name, a colon and a space, then what where() gives.
  std::string what;
};

// The case name becomes part of the test's name, so googletest needs it to be unique and made of
// letters, digits or underscores.
std::string CaseName(const ::testing::TestParamInfo<RefusalCase>& info) {
  return info.param.name;
}

// googletest finds this overload by argument-dependent lookup and prints the name in place of the
// struct's raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameTheErrorTheOperationAndTheValue) {
  const RefusalCase& c = GetParam();
  Console con;
  // Set outside the try block, so a refused mode ends the test as an unexpected exception instead
  // of being matched against the case's text.
  con.SetScreenMode(static_cast<int16_t>(c.mode));
  try {
    c.call(con);
    FAIL() << "accepted";
  } catch (const FatalError& error) {
    EXPECT_EQ(std::string(error.what()), c.what);
    // The cases produce two kinds of error, so whatever is not an illegal function call is
    // expected to be the subscript error. A case with a third kind would need this choice
    // extended.
    const std::string name = error.kind() == FatalKind::kIllegalFunctionCall
                                 ? "Illegal function call"
                                 : "Subscript out of range";
    EXPECT_EQ(error.name(), name);
    // Ties the three accessors together: name() and where() joined by a colon and a space must
    // give what() exactly.
    EXPECT_EQ(name + ": " + error.where(), c.what);
  }
}

// Many values lie one step past their limit: foreground 32 against 31, frequency 36 against 37,
// offset 65536 against 65535. Limits can depend on the mode, which is why each case names one.
// Turtle positions count characters from 1, blanks included: in "U5 Q3" the Q is character 4, and
// in "M10x20" so is the x.
INSTANTIATE_TEST_SUITE_P(
    Console, Refusals,
    ::testing::Values(
        RefusalCase{"CursorRowAbove", 0, [](Console& c) { c.LocateCursor(0, 1); },
                    "Illegal function call: LocateCursor row 0 (rows 1 to 25)"},
        RefusalCase{"CursorColumnBeyond", 0,
                    [](Console& c) {
                      // The narrow grid makes 41 the first column beyond the edge; on the 80
                      // columns a console starts with it would be accepted.
                      c.SetTextSize(40, 25);
                      c.LocateCursor(3, 41);
                    },
                    "Illegal function call: LocateCursor column 41 (columns 1 to 40)"},
        RefusalCase{"CharOffTallGrid", 0,
                    [](Console& c) {
                      // With 43 rows the limit in the message has to follow the current grid, not
                      // the 25 rows of the start.
                      c.SetTextSize(80, 43);
                      c.ScreenCharAt(44, 1);
                    },
                    "Illegal function call: ScreenCharAt row 44 (rows 1 to 43)"},
        RefusalCase{"ForegroundInText", 0, [](Console& c) { c.SetColors(32); },
                    "Illegal function call: SetColors foreground 32 (0 to 31)"},
        RefusalCase{"BackgroundInMode9", 9, [](Console& c) { c.SetColors(1, 64); },
                    "Illegal function call: SetColors background 64 (0 to 63)"},
        RefusalCase{"ScreenMode", 0, [](Console& c) { c.SetScreenMode(1); },
                    "Illegal function call: SetScreenMode mode 1 (modes 0, 8 and 9)"},
        RefusalCase{"TextSize", 8, [](Console& c) { c.SetTextSize(80, 43); },
                    "Illegal function call: SetTextSize 80 x 43 (mode 8: 80 x 25)"},
        RefusalCase{"ToneFrequency", 0, [](Console& c) { c.PlayTone(36, 1); },
                    "Illegal function call: PlayTone frequency 36 (0, or 37 to 32767)"},
        RefusalCase{"ToneDuration", 0, [](Console& c) { c.PlayTone(440, -1.5f); },
                    "Illegal function call: PlayTone duration -1.5 (0 to below 65536 ticks)"},
        RefusalCase{"PokeOffset", 0, [](Console& c) { c.PokeVideo(-1, 0); },
                    "Illegal function call: PokeVideo offset -1 (0 to 65535)"},
        RefusalCase{"PeekOffset", 0, [](Console& c) { c.PeekVideo(65536); },
                    "Illegal function call: PeekVideo offset 65536 (0 to 65535)"},
        RefusalCase{"PaletteColour", 8, [](Console& c) { c.SetPaletteEntry(3, 16); },
                    "Illegal function call: SetPaletteEntry colour 16 (0 to 15)"},
        RefusalCase{"PaletteAttribute", 9, [](Console& c) { c.SetPaletteEntry(16, 1); },
                    "Illegal function call: SetPaletteEntry attribute 16 (0 to 15)"},
        RefusalCase{"LineInTextMode", 0, [](Console& c) { c.DrawLine(0, 0, 5, 5, 1); },
                    "Illegal function call: DrawLine in screen mode 0 (graphics modes 8 and 9 "
                    "only)"},
        RefusalCase{"BoxColour", 9, [](Console& c) { c.FillBox(0, 0, 5, 5, 16); },
                    "Illegal function call: FillBox colour 16 (0 to 15)"},
        RefusalCase{"LineCoordinate", 9, [](Console& c) { c.DrawLine(0, 0, 40000, 5, 1); },
                    "Illegal function call: DrawLine coordinate 40000 (-32768 to 32767)"},
        RefusalCase{"CircleRadius", 9, [](Console& c) { c.DrawCircle(5, 5, -2, 1); },
                    "Illegal function call: DrawCircle radius -2 (0 to 32767)"},
        RefusalCase{"TurtleCommand", 9, [](Console& c) { c.DrawTurtle("U5 Q3"); },
                    "Illegal function call: DrawTurtle unknown command 'Q' at character 4 of "
                    "\"U5 Q3\""},
        RefusalCase{"TurtleComma", 9, [](Console& c) { c.DrawTurtle("M10x20"); },
                    "Illegal function call: DrawTurtle ',' expected at character 4 of "
                    "\"M10x20\""},
        RefusalCase{"ArrayIndex", 0,
                    [](Console&) {
                      // The array checks its own index, so the console goes unused. Both bounds
                      // are inclusive, which makes 11 the first index past the end.
                      BasicArray<int16_t> array(1, 10);
                      array[11] = 1;
                    },
                    "Subscript out of range: array index 11 (1 to 10)"}),
    CaseName);

}  // namespace
}  // namespace kx
