// The options face reaches the same machine state as the by-reference routine it calls, leaves
// the caller's values alone, and works with its defaults alone.
#include "effects/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/machine.h"

namespace kx {
namespace {

using test::Esc;
using test::KeyHost;

// One routine called in two ways. Each function gets its own console, and the two consoles are
// compared afterwards, so neither function needs to check anything itself.
struct FaceCase {
  std::string name;
  int mode = 0;  // screen mode the call runs in
  std::function<void(Console&)> by_reference;
  std::function<void(Console&)> with_options;
};

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which binds the names given in Cases().
std::string CaseName(const ::testing::TestParamInfo<FaceCase>& info) {
  return info.param.name;
}

// Everything a routine can leave behind that a program could see.
void ExpectSameMachine(const Console& a, const Console& b) {
  EXPECT_EQ(a.video_memory(), b.video_memory());
  EXPECT_EQ(a.pixels(), b.pixels());
  EXPECT_EQ(a.palette(), b.palette());
  EXPECT_EQ(a.cursor_row(), b.cursor_row());
  EXPECT_EQ(a.cursor_column(), b.cursor_column());
  EXPECT_EQ(a.fore(), b.fore());
  EXPECT_EQ(a.back(), b.back());
  // Exact equality of the clocks catches a pause that reached the routine with a different value,
  // even where both screens end up alike.
  EXPECT_EQ(a.now(), b.now());
  // Only the number of tones is compared, not their pitch or length.
  EXPECT_EQ(a.tones().size(), b.tones().size());
}

// A machine in the case's mode with something on the screen, and a keyboard that gives a
// key (Esc, which every waiting routine takes) after 40 unanswered polls.
Console Prepared(int mode) {
  Console con;
  con.SetScreenMode(static_cast<int16_t>(mode));
  if (mode == 0) {
    // Each row gets its own letter, B on row 1 up to Z on row 25, so a routine that moves or
    // clears rows leaves a visible difference. The 60 characters stop short of the right edge.
    for (int row = 1; row <= 25; ++row) {
      con.LocateCursor(static_cast<int16_t>(row), 1);
      con.PutText(std::string(60, static_cast<char>('A' + row)));
    }
  }
  return con;
}

void ExpectSameRun(const FaceCase& c) {
  // Both consoles go through the same preparation, so any difference at the end comes from the
  // calls.
  Console ref = Prepared(c.mode), face = Prepared(c.mode);
  // One host per console. With a shared one, the first run would use up the single key and the
  // polls before it, and the second would start from another state.
  KeyHost ref_keys({Esc()}, 40), face_keys({Esc()}, 40);
  ref.SetHost(&ref_keys);
  face.SetHost(&face_keys);
  c.by_reference(ref);
  c.with_options(face);
  ExpectSameMachine(ref, face);
}

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure; without
// it the parameter would be shown as raw bytes.
void PrintTo(const FaceCase& c, std::ostream* out) {
  *out << c.name;
}

// Only the TEST_P cases use this fixture. The plain TEST(OptionsFace, ...) tests further down
// share the name but derive from ::testing::Test, and the parameterised ones run under the prefix
// given at instantiation.
class OptionsFace : public ::testing::TestWithParam<FaceCase> {};

TEST_P(OptionsFace, ReachesTheSameMachineAsTheByReferenceRoutine) {
  ExpectSameRun(GetParam());
}

// Each by-reference call gets the variables the matching options call names; the rest are the
// options' defaults written out.
std::vector<FaceCase> Cases() {
  // The by-reference calls need named variables because literals cannot bind to non-const
  // references.
  return {
      {"CenterPrint", 0,
       [](Console& con) {
         // The options call leaves out mode and direction, so "T" and "H" here pin down what their
         // defaults must be.
         std::string m = "T", d = "H", t = "Hello";
         int16_t f = 14, b = 1, r = 12;
         CenterPrint(con, m, d, t, f, b, r);
       },
       [](Console& con) { CenterPrint(con, {.text = "Hello", .fore = 14, .back = 1, .row = 12}); }},
      {"TeleType", 0,
       [](Console& con) {
         std::string m = "T", t = "Typed";
         // Background 0 and column step 1 are not named in the options call and so check the
         // defaults; the row step of 1 is named.
         int16_t f = 10, b = 0, r = 3, c = 5, rs = 1, cs = 1;
         float p = 0.05f;
         TeleType(con, m, t, f, b, r, c, rs, cs, p);
       },
       [](Console& con) {
         TeleType(
             con,
             {.text = "Typed", .fore = 10, .row = 3, .column = 5, .row_step = 1, .pause = 0.05});
       }},
      {"ShootLetter", 0,
       [](Console& con) {
         std::string d = "L", t = "SHOT";
         // A landing row of 0 is accepted for this sideways flight, whereas the refusal cases
         // below hold to_row to 1 to 25 when no direction is named.
         int16_t f = 12, fr = 10, tr = 0, fc = 70, tc = 10, s = 1;
         float p = 0.01f;
         ShootLetter(con, d, t, f, fr, tr, fc, tc, s, p);
       },
       [](Console& con) {
         ShootLetter(con, {.direction = Direction::kLeft,
                           .text = "SHOT",
                           .fore = 12,
                           .from_row = 10,
                           .to_row = 0,
                           .from_column = 70,
                           .to_column = 10,
                           .spacing = 1,
                           .pause = 0.01});
       }},
      {"FillIt", 0,
       [](Console& con) {
         // The flag random_back = true has to arrive as the letter "Y".
         std::string m = "T", r = "Y";
         FillIt(con, m, r);
       },
       [](Console& con) { FillIt(con, {.random_back = true}); }},
      {"Marquee", 0,
       [](Console& con) {
         // Anticlockwise corresponds to "L". Marquee returns only on a key, so both runs end
         // through the Esc that the host gives after 40 polls, and equal clocks mean that both
         // polled alike.
         std::string d = "L";
         int16_t f = 14, b = 0, t = 3, l = 5, bo = 20, r = 70;
         Marquee(con, d, f, b, t, l, bo, r);
       },
       [](Console& con) {
         Marquee(con, {.direction = Turn::kAnticlockwise, .top = 3, .left = 5, .bottom = 20, .right = 70});
       }},
      {"ColorPrint", 9,
       [](Console& con) {
         // A text running down a column is "V" to the routine and Axis::kColumn in the options.
         // Mode 9 is a graphics mode, so the pixels carry the comparison.
         std::string d = "V", t = "Down";
         int16_t f = 13, b = 2, r = 4, c = 9;
         ColorPrint(con, d, t, f, b, r, c);
       },
       [](Console& con) {
         ColorPrint(
             con, {.direction = Axis::kColumn, .text = "Down", .fore = 13, .back = 2, .row = 4, .column = 9});
       }},
      {"BlinkIt", 9,
       [](Console& con) {
         std::string t = "Blink";
         int16_t f = 14, b = 1, r = 5, c = 5;
         float p = 0.2f;
         BlinkIt(con, t, f, b, r, c, p);
       },
       [](Console& con) {
         BlinkIt(con,
                 {.text = "Blink", .fore = 14, .back = 1, .row = 5, .column = 5, .pause = 0.2});
       }},
      {"BigFont", 9,
       [](Console& con) {
         std::string t = "Kx";
         // The last two values, 4 and 0, have no counterpart in the options call and must match
         // its defaults.
         int16_t f = 12, e = 4, x = 30, y = 40, xs = 3, ys = 3, s = 4, st = 0;
         BigFont(con, t, f, e, x, y, xs, ys, s, st);
       },
       [](Console& con) {
         BigFont(con,
                 {.text = "Kx", .fore = 12, .edge = 4, .x = 30, .y = 40, .x_size = 3, .y_size = 3});
       }},
      {"TextBox", 0,
       [](Console& con) {
         // The routine takes its colours, numbers and strings in a mixed order, with the title
         // colour last, while the options name each one. Distinct values for the colours make a
         // swap visible.
         int16_t t = 5, l = 10, b = 15, r = 60, c = 0x1F, pb = 1, sn = 2, tc = 0x4E;
         // The shadow position "SE" is the one value here that the options call leaves to its
         // default.
         std::string bo = "D", sp = "SE", ti = "Title", tp = "B";
         TextBox(con, t, l, b, r, bo, c, pb, sn, sp, ti, tp, tc);
       },
       [](Console& con) {
         TextBox(con, {.top = 5,
                       .left = 10,
                       .bottom = 15,
                       .right = 60,
                       .border = Border::kDouble,
                       .clr = 0x1F,
                       .panel_back = 1,
                       .shadow_no = 2,
                       .title = "Title",
                       .title_pos = Edge::kBottom,
                       .title_clr = 0x4E});
       }},
      {"BoxShadow", 0,
       [](Console& con) {
         // The inner size leaves out the frame: 15 - 5 - 1 = 9 rows and 60 - 10 - 1 = 49 columns.
         int16_t t = 5, l = 10, b = 15, r = 60, n = 3, ir = 9, ic = 49;
         std::string p = "NW";
         BoxShadow(con, t, l, b, r, n, p, ir, ic);
       },
       [](Console& con) {
         BoxShadow(con, {.top = 5,
                         .left = 10,
                         .bottom = 15,
                         .right = 60,
                         .shadow_no = 3,
                         .shadow_pos = Corner::kNorthWest,
                         .in_rows = 9,
                         .in_columns = 49});
       }},
      {"BoxText", 0,
       [](Console& con) {
         int16_t t = 5, l = 10, b = 15, r = 60, n = 2;
         // One two-letter code holds what the options split in two: S for the second row and L for
         // left alignment.
         std::string p = "SL";
         // Both arrays run from index 1 and need a separate count n. The options list pairs each
         // colour with its text, and the count follows from its length.
         NumberArray clr(1, 2);
         TextArray text(1, 2);
         clr[1] = 0x1E;
         clr[2] = 0x4F;
         text[1] = "first";
         text[2] = "second";
         BoxText(con, t, l, b, r, p, clr, text, n);
       },
       [](Console& con) {
         BoxText(con, {.top = 5,
                       .left = 10,
                       .bottom = 15,
                       .right = 60,
                       .text_row = BoxRow::kSecond,
                       .align = Align::kLeft,
                       .lines = {{0x1E, "first"}, {0x4F, "second"}}});
       }},
      {"SaveAndRestoreTextArea", 0,
       [](Console& con) {
         int16_t s = 2, t = 3, l = 4, b = 8, r = 30;
         SaveTextArea(con, s, t, l, b, r);
         // The screen is cleared between saving and restoring; otherwise a restore that did
         // nothing would leave the same screen as one that worked.
         con.ClearScreen();
         RestoreTextArea(con, s);
       },
       [](Console& con) {
         SaveTextArea(con, {.slot = 2, .top = 3, .left = 4, .bottom = 8, .right = 30});
         con.ClearScreen();
         RestoreTextArea(con, {.slot = 2});
       }},
      {"ScrollTextWindow", 0,
       [](Console& con) {
         // The array has an element 0, but the text starts at 1, so the first entry of the options
         // list belongs at index 1. Three lines in a window of rows 4 to 5 are more than fit at
         // once.
         TextArray lines(0, 3);
         lines[1] = "one";
         lines[2] = "two";
         lines[3] = "three";
         int16_t c = 0x70, t = 4, l = 4, b = 5, r = 30;
         ScrollTextWindow(con, lines, c, t, l, b, r);
       },
       [](Console& con) {
         ScrollTextWindow(con, {.lines = {"one", "two", "three"},
                                .clr = 0x70,
                                .top = 4,
                                .left = 4,
                                .bottom = 5,
                                .right = 30});
       }},
      {"OpenWindow", 0,
       [](Console& con) {
         std::string d = "D";
         // The line count n = 1 is the default that the options call relies on.
         int16_t n = 1, t = 2, l = 2, b = 20, r = 50;
         float p = 0.02f;
         OpenWindow(con, d, n, t, l, b, r, p);
       },
       [](Console& con) {
         OpenWindow(
             con,
             {.direction = Direction::kDown, .top = 2, .left = 2, .bottom = 20, .right = 50, .pause = 0.02});
       }},
      {"ScrollClear", 0,
       [](Console& con) {
         // The options fold kind and letter into one value: Clearing::kOut stands for kind 2 with
         // "O". The area, rows 1 to 25 and columns 1 to 80, comes from the defaults.
         std::string d = "O";
         int16_t k = 2, n = 1, t = 1, l = 1, b = 25, r = 80;
         float p = 0;
         ScrollClear(con, k, d, n, t, l, b, r, p);
       },
       [](Console& con) { ScrollClear(con, {.direction = Clearing::kOut}); }},
      {"SplitClear", 0,
       [](Console& con) {
         // Strip edges go in as left and right pairs after the two rows. The options call names
         // them all, so this case tests the order in which they are passed on, not the defaults.
         int16_t t = 2, b = 24, l1 = 2, r1 = 40, l2 = 41, r2 = 79, l3 = 1, r3 = 1, l4 = 80, r4 = 80;
         float p = 0.01f;
         SplitClear(con, t, b, l1, r1, l2, r2, l3, r3, l4, r4, p);
       },
       [](Console& con) {
         SplitClear(con, {.top = 2,
                          .bottom = 24,
                          .left1 = 2,
                          .right1 = 40,
                          .left2 = 41,
                          .right2 = 79,
                          .left3 = 1,
                          .right3 = 1,
                          .left4 = 80,
                          .right4 = 80,
                          .pause = 0.01});
       }},
      {"FadeOut", 9,
       [](Console& con) {
         // An empty options value must act like a pause of 0.01.
         float p = 0.01f;
         FadeOut(con, p);
       },
       [](Console& con) { FadeOut(con, {}); }},
      {"SlideClear", 0,
       [](Console& con) {
         std::string d = "R";
         // Left 1, right 80 and a pause of 0 are defaults; only the direction and the two rows are
         // named.
         int16_t t = 3, l = 1, b = 10, r = 80;
         float p = 0;
         SlideClear(con, d, t, l, b, r, p);
       },
       [](Console& con) { SlideClear(con, {.direction = Direction::kRight, .top = 3, .bottom = 10}); }},
      {"MoveText", 0,
       [](Console& con) {
         std::string d = "U";
         // The final s = 1 is a default, since the options call names the direction, the area and
         // the pause but no step.
         int16_t t = 5, l = 3, b = 12, r = 40, s = 1;
         float p = 0.01f;
         MoveText(con, d, t, l, b, r, s, p);
       },
       [](Console& con) {
         MoveText(
             con,
             {.direction = Direction::kUp, .top = 5, .left = 3, .bottom = 12, .right = 40, .pause = 0.01});
       }},
      {"ScrollMessage", 0,
       [](Console& con) {
         std::string m = "News of the day";
         // Row 25, column 1 and width 80, the whole bottom line, come from the defaults, as does
         // the pause of 0.05.
         int16_t f = 11, r = 25, c = 1, w = 80;
         float p = 0.05f;
         ScrollMessage(con, m, f, r, c, w, p);
       },
       [](Console& con) { ScrollMessage(con, {.message = "News of the day", .fore = 11}); }},
      {"ScrollCredits", 0,
       [](Console& con) {
         float p = 0.1f;
         ScrollCredits(con, p);
       },
       [](Console& con) { ScrollCredits(con, {}); }},
      {"Delay", 0,
       [](Console& con) {
         // The case passes no text, so the clocks are the comparison that matters here.
         float s = 0.5f;
         Delay(con, s);
       },
       [](Console& con) { Delay(con, {.seconds = 0.5}); }},
  };
}

// Cases run under names such as
// Routines/OptionsFace.ReachesTheSameMachineAsTheByReferenceRoutine/TextBox, which can serve as a
// filter.
INSTANTIATE_TEST_SUITE_P(Routines, OptionsFace, ::testing::ValuesIn(Cases()), CaseName);

// The options are the caller's own: a routine clears only its copies, so one options value
// serves any number of calls, and every call draws the same.
TEST(OptionsFace, CallerValuesSurviveAndServeAgain) {
  // Being const, this value also shows that the call compiles with options the caller may not
  // change.
  const TextBoxOptions box{.top = 4,
                           .left = 6,
                           .bottom = 12,
                           .right = 50,
                           .border = Border::kDouble,
                           .shadow_no = 1,
                           .title = "Again"};
  TextBoxOptions copy = box;
  Console once = Prepared(0), twice = Prepared(0);
  TextBox(once, box);
  TextBox(twice, copy);
  // The second call uses the same options and draws over the first box. If the first call had
  // emptied the border or title, this one would draw something else and the screens would differ.
  TextBox(twice, copy);
  EXPECT_EQ(once.video_memory(), twice.video_memory());
  EXPECT_EQ(copy.border, Border::kDouble);
  EXPECT_EQ(copy.title, "Again");
  EXPECT_EQ(copy.shadow_no, 1);
  // Never set above, so this must still be the default corner.
  EXPECT_EQ(copy.shadow_pos, Corner::kSouthEast);
}

// With only what the routine cannot guess (its text), every call works on the screen its
// defaults are made for: 80 x 25 text, or mode 9 for the graphics routines.
TEST(OptionsFace, DefaultsAloneDrawOnTheirScreen) {
  // Where a field is named, it is the text the routine shows, apart from the TextBox entry, which
  // also sets shadow_no to 0.
  const std::vector<std::pair<std::string, std::function<void(Console&)>>> calls = {
      {"CenterPrint", [](Console& c) { CenterPrint(c, {.text = "Centred"}); }},
      {"TeleType", [](Console& c) { TeleType(c, {.text = "Typed"}); }},
      {"ShootLetter", [](Console& c) { ShootLetter(c, {.text = "Shot"}); }},
      {"FillIt", [](Console& c) { FillIt(c, {}); }},
      {"Marquee", [](Console& c) { Marquee(c, {}); }},
      {"ColorPrint", [](Console& c) { ColorPrint(c, {.text = "Coloured"}); }},
      {"TextBox", [](Console& c) { TextBox(c, {.shadow_no = 0, .title = "Box"}); }},
      {"BoxText", [](Console& c) { BoxText(c, {.lines = {{.text = "Line"}}}); }},
      {"ScrollTextWindow",
       [](Console& c) {
         ScrollTextWindow(c, {.lines = {"a", "b"}});
       }},
      {"OpenWindow", [](Console& c) { OpenWindow(c, {}); }},
      {"ScrollClear", [](Console& c) { ScrollClear(c, {}); }},
      {"SplitClear", [](Console& c) { SplitClear(c, {}); }},
      {"SlideClear", [](Console& c) { SlideClear(c, {}); }},
      {"MoveText", [](Console& c) { MoveText(c, {}); }},
      {"ScrollMessage", [](Console& c) { ScrollMessage(c, {.message = "Ticker"}); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    // Every call gets a fresh console with letters on it, so the clearing and moving routines have
    // something to change.
    Console con = Prepared(0);
    const auto before = con.video_memory();
    // Routines that wait for a key would not return without one, so a host with an Esc is set for
    // every call, whether it waits or not.
    KeyHost keys({Esc()}, 40);
    con.SetHost(&keys);
    EXPECT_NO_THROW(call(con));
    // Asks only that something changed on the screen, not what; the comparison with the
    // by-reference routines covers the details.
    EXPECT_NE(con.video_memory(), before);
  }
  // BigFont draws pixels in mode 9, so it stands outside the loop and is compared with a second,
  // untouched console in that mode.
  Console graphics = Prepared(9);
  BigFont(graphics, {.text = "Big"});
  EXPECT_NE(graphics.pixels(), Prepared(9).pixels());
}

struct DelayCase {
  const char* name;
  double start_clock;
  double seconds;
  // Set up to 0.1 below the requested time for the longer waits, and 0 where no wait is due, as
  // with a negative value.
  double waited_at_least;  // emulated seconds
};

void PrintTo(const DelayCase& c, std::ostream* out) {
  *out << c.name;
}

class DelayFace : public ::testing::TestWithParam<DelayCase> {};

// A literal wait takes the same emulated time as the by-reference Delay handed the same
// seconds, and the caller's options keep their value.
TEST_P(DelayFace, WaitsAsTheByReferenceRoutineAndLeavesTheCallersValue) {
  const DelayCase& c = GetParam();
  ConsoleOptions at;
  at.start_clock = c.start_clock;
  // All three start from the same clock value, so their end times can be compared exactly.
  Console ref(at), face(at), literal(at);
  // The by-reference routine takes a float, while the options are given a double; both must lead
  // to the same wait.
  float seconds = static_cast<float>(c.seconds);
  Delay(ref, seconds);
  DelayOptions options{.seconds = c.seconds};
  Delay(face, options);
  Delay(literal, {.seconds = c.seconds});
  EXPECT_EQ(face.now(), ref.now());
  EXPECT_EQ(literal.now(), ref.now());
  EXPECT_EQ(face.ClockSeconds(), ref.ClockSeconds());
  EXPECT_GE(face.seconds(), c.waited_at_least);
  // The options were passed as a named variable, so a routine that cleared the caller's value
  // would show up here.
  EXPECT_EQ(options.seconds, c.seconds);
}

// The midnight case starts at 86399.5, half a second before the day's 86400 seconds are full, so a
// wait of 2 seconds ends 1.5 seconds into the next day. The elapsed time must still come out at
// 1.9 or more.
INSTANTIATE_TEST_SUITE_P(Waits, DelayFace,
                         ::testing::Values(DelayCase{"none", 1000, 0, 0},
                                           DelayCase{"negative", 1000, -1, 0},
                                           DelayCase{"one_tick", 1000, 0.01, 0.01},
                                           DelayCase{"seconds", 1000, 2.5, 2.4},
                                           DelayCase{"across_midnight", 86399.5, 2.0, 1.9}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
  std::string name;
  std::function<void(Console&)> call;
  // Compared as a whole string, so a change of wording in a message has to be made here as well.
  std::string where;  // what the refusal names, after the error's own name
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class OptionsRefusal : public ::testing::TestWithParam<RefusalCase> {};

// A value the routine cannot take is refused before anything is drawn or any time passes,
// naming the routine, the field and what it may be.
TEST_P(OptionsRefusal, NamesTheRoutineAndTheFieldAndDrawsNothing) {
  const RefusalCase& c = GetParam();
  // The second console is never called and serves as the picture of the state before the call.
  Console con = Prepared(0), untouched = Prepared(0);
  try {
    c.call(con);
    // Reached only if the call returned normally. FAIL leaves the test at once, so the comparison
    // below runs only after a refusal.
    FAIL() << "no error";
  } catch (const FatalError& error) {
    // An exception of another type is not caught here and fails the test through GoogleTest.
    EXPECT_EQ(error.kind(), FatalKind::kIllegalFunctionCall);
    EXPECT_EQ(error.where(), c.where);
  }
  // Includes the clock and the cursor, so a refusal that comes after some drawing or waiting is
  // noticed too.
  ExpectSameMachine(con, untouched);
}

// Builds an enum value that matches no enumerator, such as 9 for Border or -1 for Corner. A plain
// number would not compile there, because C++ does not convert integers to enums implicitly.
template <class Enum>
Enum Bad(int value) {
  return static_cast<Enum>(value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, OptionsRefusal,
    ::testing::Values(
        RefusalCase{"RowBelowTheScreen",
                    [](Console& c) { TextBox(c, {.top = 5, .bottom = 30}); },
                    "TextBox: bottom 30 is outside rows 1 to 25"},
        RefusalCase{"ColumnZero", [](Console& c) { ColorPrint(c, {.text = "x", .column = 0}); },
                    "ColorPrint: column 0 is outside columns 1 to 80"},
        RefusalCase{"CentredDownAColumnPastTheLast",
                    [](Console& c) {
                      // With text running down a column, the row field picks the column to use.
                      // That is why 81 is held against 80 columns and the message speaks of
                      // columns, not rows.
                      CenterPrint(c, {.direction = Axis::kColumn, .text = "x", .row = 81});
                    },
                    "CenterPrint: row 81 is outside columns 1 to 80"},
        RefusalCase{"LandingRowOfAFlightDown",
                    [](Console& c) { ShootLetter(c, {.text = "x", .to_row = 26}); },
                    "ShootLetter: to_row 26 is outside rows 1 to 25"},
        RefusalCase{"SplitStrip", [](Console& c) { SplitClear(c, {.right4 = 81}); },
                    "SplitClear: right4 81 is outside columns 1 to 80"},
        RefusalCase{"Slot", [](Console& c) { RestoreTextArea(c, {.slot = 7}); },
                    "RestoreTextArea: slot 7 is outside 0 to 6"},
        RefusalCase{"ShadowStyle", [](Console& c) { TextBox(c, {.shadow_no = 4}); },
                    "TextBox: shadow_no 4 is outside 0 to 3"},
        RefusalCase{"NoShadowToDraw", [](Console& c) { BoxShadow(c, {.shadow_no = 0}); },
                    "BoxShadow: shadow_no 0 is outside 1 to 3"},
        RefusalCase{"BeyondSixteenBits",
                    [](Console& c) { CenterPrint(c, {.text = "x", .fore = 70000}); },
                    "CenterPrint: fore 70000 is outside -32768 to 32767"},
        RefusalCase{"BorderNamingNoVariant",
                    [](Console& c) { TextBox(c, {.border = Bad<Border>(9)}); },
                    "TextBox: border 9 is not one of single, double, block, asterisks, "
                    "dollars or blank"},
        RefusalCase{"NegativeCorner",
                    [](Console& c) { BoxShadow(c, {.shadow_pos = Bad<Corner>(-1)}); },
                    "BoxShadow: shadow_pos -1 is not one of north-west, south-west, "
                    "north-east or south-east"},
        RefusalCase{"ModeNamingNoVariant",
                    [](Console& c) { FillIt(c, {.mode = Bad<Mode>(2)}); },
                    "FillIt: mode 2 is not text or graphics"},
        RefusalCase{"SidewaysWindow",
                    [](Console& c) { OpenWindow(c, {.direction = Direction::kLeft}); },
                    "OpenWindow: direction left is not up or down"},
        RefusalCase{"SlideUp", [](Console& c) { SlideClear(c, {.direction = Direction::kUp}); },
                    "SlideClear: direction up is not left or right"},
        RefusalCase{"TextWithoutAGlyph",
                    [](Console& c) { CenterPrint(c, {.text = "tool \u2014 caf\u00e9"}); },
                    "CenterPrint: text: U+2014 '\u2014' at character 6 has no code page 437 "
                    "glyph (.unmapped = kx::Unmapped::kReplace shows '?')"},
        RefusalCase{"LineNotUtf8",
                    [](Console& c) { BoxText(c, {.lines = {{.text = "ok"}, {.text = "a\xff"}}}); },
                    "BoxText: lines[1].text: byte \\xff at character 2 is not UTF-8 "
                    "(.unmapped = kx::Unmapped::kReplace shows '?')"},
        RefusalCase{"EmojiInATitle",
                    [](Console& c) { TextBox(c, {.title = "\U0001F600"}); },
                    "TextBox: title: U+1F600 '\U0001F600' at character 1 has no code page 437 "
                    "glyph (.unmapped = kx::Unmapped::kReplace shows '?')"}),
    [](const auto& info) { return info.param.name; });

// UTF-8 reaches the screen as the code page's glyphs; what the code page lacks is refused,
// or shown as '?' when the call asks for that.
TEST(OptionsFace, TextIsUtf8ShownInTheCodePage) {
  Console con = Prepared(0);
  // Seven characters in twelve bytes of UTF-8 must fill seven cells, one glyph each.
  CenterPrint(con, {.text = "caf\u00e9 \u2592\u263a", .row = 3});
  // Without the replace setting this text would be refused, as the TextWithoutAGlyph case shows.
  CenterPrint(con, {.text = "tool \u2014 ok", .row = 4, .unmapped = Unmapped::kReplace});
  std::string row3, row4;
  // Reads the whole row and searches it, so the test does not depend on the column where centring
  // puts the text.
  for (int column = 1; column <= 80; ++column) {
    row3 += static_cast<char>(con.ScreenCharAt(3, column));
    row4 += static_cast<char>(con.ScreenCharAt(4, column));
  }
  EXPECT_NE(row3.find("caf\x82 \xb1\x01"), std::string::npos) << row3;
  // Only the dash becomes a question mark; the text around it stays.
  EXPECT_NE(row4.find("tool ? ok"), std::string::npos) << row4;
}

// With no host, the routines that return only on a key end on a queued one, or with the
// console's timeout.
TEST(OptionsFace, RoutinesThatWaitForAKeyEndOnAQueuedKeyOrTheTimeout) {
  Console queued;
  // The key is due at 1.5 emulated seconds. Marquee has to run until then and return within 0.2
  // seconds after it, so it may neither miss the key nor take it early.
  queued.QueueKeys("Esc@1.5");
  Marquee(queued, {.top = 2, .left = 2, .bottom = 10, .right = 30});
  EXPECT_GT(queued.seconds(), 1.5);
  EXPECT_LT(queued.seconds(), 1.7);

  ConsoleOptions options;
  // With neither a host nor a queued key, this limit is what ends the wait.
  options.idle_limit_seconds = 3;
  Console idle(options);
  // The timeout comes out as an exception, not a normal return, and the clock can still be read
  // afterwards. It has to stay below 3.2, close to the limit of 3.
  EXPECT_THROW(ScrollMessage(idle, {.message = "News"}), KeyWaitTimeout);
  EXPECT_LT(idle.seconds(), 3.2);
}

}  // namespace
}  // namespace kx
