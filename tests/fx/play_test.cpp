// kelvorantix-fx as a user runs it: each effect headless on a fixed text, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "display/png.h"
#include "fx/fx_run.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::RunFx;
using test::TempDir;

// final.txt is UTF-8; the rows are compared character by character.
std::u32string Decode(const std::string& utf8) {
  std::u32string text;
  for (std::size_t at = 0; at < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[at]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) cp = cp << 6 | (static_cast<uint8_t>(utf8[at + i]) & 0x3F);
    text += cp;
    at += static_cast<std::size_t>(extra + 1);
  }
  return text;
}

std::vector<std::u32string> Lines(const std::string& text) {
  std::vector<std::u32string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(Decode(line));
  return lines;
}

// The row's text from a column (1-based), as final.txt holds it, in ASCII.
std::string At(const std::vector<std::u32string>& rows, int row, int column, std::size_t length) {
  const std::u32string& line = rows.at(static_cast<std::size_t>(row - 1));
  const auto from = static_cast<std::size_t>(column - 1);
  std::string ascii;
  for (const char32_t ch : from >= line.size() ? U"" : line.substr(from, length)) {
    ascii += ch < 0x80 ? static_cast<char>(ch) : '#';
  }
  return ascii;
}

struct Placement {
  const char* effect;
  std::vector<std::string> extra;
  bool text_stays;  // the final screen holds the lines where the effect put them, else blank
};

void PrintTo(const Placement& c, std::ostream* out) {
  *out << c.effect;
}

class EffectPlacesTheText : public ::testing::TestWithParam<Placement> {};

// "Hello" and "World" on an 80 x 25 screen: centred, rows 12 and 13, columns 38 to 42.
TEST_P(EffectPlacesTheText, WhereTheEffectPutsIt) {
  const TempDir dir(std::string("fx-") + GetParam().effect);
  std::vector<std::string> args = {GetParam().effect, "--frontend", "headless", "--dump",
                                   dir / "dump"};
  args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
  const auto result = RunFx(args, "Hello\nWorld\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const auto rows = Lines(ReadFile(dir.path() / "dump" / "final.txt"));
  ASSERT_EQ(rows.size(), 25u);
  if (GetParam().text_stays) {
    EXPECT_EQ(At(rows, 12, 38, 5), "Hello") << ReadFile(dir.path() / "dump" / "final.txt");
    EXPECT_EQ(At(rows, 13, 38, 5), "World") << ReadFile(dir.path() / "dump" / "final.txt");
  } else {
    for (const std::u32string& row : rows) EXPECT_TRUE(row.empty());
  }
  Picture picture;
  std::string error;
  EXPECT_TRUE(ReadPng(dir / "dump/final.png", picture, &error)) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectPlacesTheText,
    ::testing::Values(Placement{"center", {}, true}, Placement{"teletype", {}, true},
                      Placement{"shoot", {}, true}, Placement{"marquee", {}, true},
                      Placement{"box", {}, true}, Placement{"credits", {}, true},
                      Placement{"fill", {}, true}, Placement{"open", {}, true},
                      Placement{"slide", {}, true}, Placement{"split", {}, false},
                      Placement{"fade", {}, false}),
    [](const auto& info) { return std::string(info.param.effect); });

// A short message comes again and again until it fills the row, so the ticker shows text
// from its first steps instead of seconds of an empty row.
TEST(Effects, TickerRunsTheLinesThroughItsRow) {
  const TempDir dir("fx-ticker");
  const auto result =
      RunFx({"ticker", "--frontend", "headless", "--dump", dir / "dump"}, "Hello\nWorld\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto rows = Lines(ReadFile(dir.path() / "dump" / "final.txt"));
  ASSERT_EQ(rows.size(), 25u);
  const std::string shown = At(rows, 13, 1, 80);
  EXPECT_NE(shown.find("World   Hello   World   Hello"), std::string::npos) << shown;
  EXPECT_LE(shown.find_first_not_of(' '), 5u) << shown;
  for (int row = 1; row <= 25; ++row) {
    if (row == 13) continue;
    EXPECT_TRUE(rows[static_cast<std::size_t>(row - 1)].empty()) << row;
  }
}

TEST(Effects, BigFontDrawsLettersInTheTextColour) {
  const TempDir dir("fx-bigfont");
  const auto result = RunFx(
      {"bigfont", "--frontend", "headless", "--fore", "yellow", "--dump", dir / "dump"}, "Hi");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  Picture picture;
  std::string error;
  ASSERT_TRUE(ReadPng(dir / "dump/final.png", picture, &error)) << error;
  // Two letters of 16 x 4 pixels a glyph column centred across 640 pixels: 256 pixels wide.
  int yellow = 0, left = picture.width, right = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = &picture.rgb[static_cast<std::size_t>((y * picture.width + x) * 3)];
      if (p[0] > 200 && p[1] > 200 && p[2] < 100) {
        ++yellow;
        left = std::min(left, x * 640 / picture.width);
        right = std::max(right, x * 640 / picture.width);
      }
    }
  }
  EXPECT_GT(yellow, 1000);
  EXPECT_GE(left, 192);
  EXPECT_LE(right, 448);
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string named;  // what the one-line error must mention
};

void PrintTo(const Refusal& c, std::ostream* out) {
  *out << c.name;
}

class RefusesBadInput : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusesBadInput, WithOneLineExitCodeTwoAndNothingDrawn) {
  const TempDir dir("fx-bad");
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--frontend", "headless", "--dump", dir / "never"});
  const auto result = RunFx(args, GetParam().input);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(result.out, "");
  ASSERT_FALSE(result.err.empty());
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(dir / "never"));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, RefusesBadInput,
    ::testing::Values(
        Refusal{"unknown_effect",
                {"sparkle", "x"},
                "",
                "unknown effect 'sparkle' (kelvorantix-fx --list shows them)"},
        Refusal{"misspelt_effect", {"marqee", "x"}, "", "unknown effect 'marqee' (did you mean marquee?)"},
        Refusal{"swapped_letters", {"bxo", "x"}, "", "(did you mean box?)"},
        Refusal{"no_effect", {}, "", "no effect"},
        Refusal{"control_bytes_shown_escaped", {"\x1b[2J", "x"}, "", "unknown effect '\\x1b[2J'"},
        Refusal{"bad_colour_name", {"center", "--fore", "purple", "x"}, "", "'purple'"},
        Refusal{"colour_out_of_range", {"center", "--back", "16", "x"}, "", "'16'"},
        Refusal{"bad_columns", {"center", "--columns", "50", "x"}, "", "--columns"},
        Refusal{"no_such_grid",
                {"box", "--columns", "40", "--rows", "43", "x"},
                "",
                "43 rows need 80 columns"},
        Refusal{"empty_input", {"center"}, "", "the text is empty"},
        Refusal{"bad_utf8", {"center"}, "ab\xC3", "not valid UTF-8 at line 1, column 3"},
        Refusal{"unmappable", {"teletype"}, "snow \xE2\x98\x83", "U+2603 at line 1, column 6"},
        Refusal{"too_long_for_the_screen", {"center", std::string(81, 'x')}, "", "does not fit"},
        Refusal{"too_many_lines_for_a_box", {"box"}, std::string(21, '\n') + "x", "does not fit"},
        Refusal{"too_wide_for_big_letters", {"bigfont", std::string(41, 'x')}, "", "does not fit"},
        Refusal{"taller_than_the_fades_graphics_screen",
                {"fade", "--rows", "43"},
                std::string(25, '\n') + "x",
                "the fade takes at most 25 lines of 80 characters, and it has 26 lines, the "
                "longest of 1\n"},
        Refusal{"loop_headless", {"center", "--loop", "x"}, "", "--loop"},
        Refusal{"record_unknown_kind", {"center", "--record", "x.avi", "x"}, "", "x.avi"},
        Refusal{"record_name_shown_escaped",
                {"center", "--record", "\x1b[31mx.foo", "x"},
                "",
                "'\\x1b[31mx.foo' does not end in"},
        Refusal{"record_a_loop", {"center", "--record", "x.gif", "--loop", "x"}, "", "--loop"},
        Refusal{"record_size_empty",
                {"center", "--record", "x.gif", "--record-size", "", "x"},
                "",
                "--record-size: '' is not WIDTHxHEIGHT"},
        Refusal{"record_size_blank",
                {"center", "--record", "x.gif", "--record-size", " 640x480", "x"},
                "",
                "--record-size: ' 640x480' is not WIDTHxHEIGHT"},
        Refusal{"inline_graphics", {"bigfont", "--inline", "x"}, "", "needs the whole screen"},
        Refusal{
            "inline_headless", {"center", "--inline", "x"}, "", "--inline plays in the terminal"}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that does not fit is told by its count of lines, one line or several.
std::string LinesOf(int count, std::size_t length) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "\n" : "") + std::string(length, 'x');
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    TextThatDoesNotFit, RefusesBadInput,
    ::testing::Values(
        Refusal{"one_line_too_long",
                {"center"},
                LinesOf(1, 81),
                "and it has 1 line, the longest of 81"},
        Refusal{"two_lines_too_long",
                {"center"},
                "ab\n" + std::string(81, 'x'),
                "and it has 2 lines, the longest of 81"},
        Refusal{"one_line_too_long_for_a_narrow_box",
                {"box", "--columns", "40"},
                LinesOf(1, 33),
                "at most 20 lines of 32 characters, and it has 1 line, the longest of 33 "
                "(--columns 80"},
        Refusal{"many_lines_for_a_box",
                {"box"},
                LinesOf(21, 1),
                "at most 20 lines of 72 characters, and it has 21 lines, the longest of 1 "
                "(--rows 43"},
        Refusal{"one_line_too_wide_for_big_letters",
                {"bigfont"},
                LinesOf(1, 41),
                "and 22 lines, and it has 1 line, the longest of 41"},
        Refusal{"many_lines_for_big_letters",
                {"bigfont"},
                LinesOf(23, 1),
                "and 22 lines, and it has 23 lines, the longest of 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// What an effect says fits on a grid, read from its own refusal of a text far too large.
struct Limit {
  int lines = 1;
  int columns = 0;
};

int NumberAfter(const std::string& text, const std::string& before) {
  const auto at = text.find(before);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + before.size());
}

Limit StatedLimit(const std::string& refusal) {
  if (const int most = NumberAfter(refusal, "a ticker takes at most "); most > 0) return {1, most};
  if (const int most = NumberAfter(refusal, "big letters take at most "); most > 0) {
    return {NumberAfter(refusal, "characters a line and "), most};
  }
  return {NumberAfter(refusal, "takes at most "), NumberAfter(refusal, " lines of ")};
}

// `lines` lines, the first `columns` long, the others one character: the limit at both edges
// without a text of lines x columns (the credits roll's would be megabytes).
std::string Edges(int lines, int columns) {
  return std::string(static_cast<std::size_t>(columns), 'x') + "\n" +
         (lines > 1 ? LinesOf(lines - 1, 1) : "");
}

struct Grid {
  const char* columns;
  const char* rows;
};

void PrintTo(const Grid& g, std::ostream* out) {
  *out << g.columns << "x" << g.rows;
}

class EffectLimit : public ::testing::TestWithParam<std::tuple<const char*, Grid>> {};

// The largest text an effect accepts plays to the end; a line or a character more is refused.
TEST_P(EffectLimit, HoldsAtEveryGrid) {
  const auto [effect, grid] = GetParam();
  const std::vector<std::string> args = {effect,   "--frontend", "headless", "--columns",
                                         grid.columns, "--rows", grid.rows};
  const auto refused = RunFx(args, std::string(200, 'x') + "\n" + LinesOf(40000, 1));
  ASSERT_EQ(refused.exit_code, 2) << refused.err;
  const Limit limit = StatedLimit(refused.err);
  ASSERT_GT(limit.lines, 0) << refused.err;
  ASSERT_GT(limit.columns, 0) << refused.err;
  EXPECT_EQ(refused.err.find("(--"), std::string::npos) << "no larger grid holds it";

  // A credits roll takes 32767 lines at any grid, and rolling them all takes a while: the
  // whole roll plays at one grid, the others roll what fills their screen a few times over.
  const bool whole = std::string(effect) != "credits" ||
                     (std::string(grid.rows) == "25" && std::string(grid.columns) == "80");
  const int lines = whole ? limit.lines : std::min(limit.lines, 200);
  const auto fits = RunFx(args, Edges(lines, limit.columns));
  EXPECT_EQ(fits.exit_code, 0) << lines << " x " << limit.columns << ": " << fits.err;
  EXPECT_EQ(fits.err, "");
  const auto wider = RunFx(args, Edges(limit.lines, limit.columns + 1));
  EXPECT_EQ(wider.exit_code, 2) << wider.err;
  if (std::string(effect) != "ticker") {
    const auto taller = RunFx(args, Edges(limit.lines + 1, limit.columns));
    EXPECT_EQ(taller.exit_code, 2) << taller.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryEffect, EffectLimit,
    ::testing::Combine(::testing::Values("center", "teletype", "shoot", "bigfont", "marquee",
                                         "box", "ticker", "credits", "fill", "fade", "open",
                                         "slide", "split"),
                       ::testing::Values(Grid{"80", "25"}, Grid{"80", "43"}, Grid{"40", "25"})),
    [](const auto& info) {
      const Grid grid = std::get<1>(info.param);
      return std::string(std::get<0>(info.param)) + "_" + grid.columns + "x" + grid.rows;
    });

TEST(Recording, TheEffectGoesToEveryFileAsked) {
  const TempDir dir("fx-record");
  const auto result = RunFx(
      {"teletype", "--record", dir / "typed.gif", "--record", dir / "typed.wav", "Hello, world"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(ReadFile(dir.path() / "typed.gif").substr(0, 6), "GIF89a");
  // 48 kHz mono 16-bit: twelve characters of at least 1.1 clock ticks each, clicks and all,
  // then the final screen held a moment.
  const std::string wav = ReadFile(dir.path() / "typed.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  const double seconds = static_cast<double>(wav.size() - 44) / (48000 * 2);
  EXPECT_GT(seconds, 12 * 1.1 / 18.2 + 1);
  EXPECT_LT(seconds, 4);
}

struct WriteFailure {
  const char* name;
  std::vector<std::string> args;  // the place is appended
  std::string place;              // made a link to /dev/full, or left as it is
  std::string told;               // what the one line names
};

void PrintTo(const WriteFailure& c, std::ostream* out) {
  *out << c.name;
}

class WriteFails : public ::testing::TestWithParam<WriteFailure> {};

// A file that cannot be written ends the run with exit code 1 and one line, its name escaped.
TEST_P(WriteFails, WithOneLineNamingTheFileEscaped) {
  const TempDir dir("fx-full");
  const bool linked = !GetParam().place.starts_with("/");
  const std::string place = linked ? dir / GetParam().place : GetParam().place;
  if (linked) fs::create_symlink("/dev/full", place);
  std::vector<std::string> args = GetParam().args;
  args.push_back(place);
  const auto result = RunFx(args, "Hello");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_NE(result.err.find(GetParam().told), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriteFails,
    ::testing::Values(
        WriteFailure{"gif_mid_run", {"teletype", "--record"}, "\x1b]2;T\ax.gif", "\\x1b]2;T\\x07x.gif"},
        WriteFailure{"wav_mid_run", {"teletype", "--record"}, "y.wav", "y.wav"},
        WriteFailure{"dump_folder",
                     {"center", "--frontend", "headless", "--dump"},
                     "/proc/\x1b[31md",
                     "/proc/\\x1b[31md"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, ListsEveryEffectWithOneLineEach) {
  const auto result = RunFx({"--list"});
  ASSERT_EQ(result.exit_code, 0);
  for (const char* name : {"center", "teletype", "shoot", "bigfont", "marquee", "box", "ticker",
                           "credits", "fill", "fade", "open", "slide", "split"}) {
    EXPECT_NE(result.out.find(std::string("  ") + name + " "), std::string::npos) << name;
  }
}

// --help ends, after the effects and the colours, with every exit code the player can give.
TEST(CommandLine, HelpEndsWithEveryExitCode) {
  const auto help = RunFx({"--help"});
  ASSERT_EQ(help.exit_code, 0) << help.err;
  const std::string& text = help.out;
  const auto codes = text.find("Exit codes:");
  ASSERT_NE(codes, std::string::npos) << text;
  EXPECT_GT(codes, text.find("Colours:"));
  EXPECT_GT(codes, text.find("  teletype "));
  const std::string end = "255 a routine refused a value.";
  const auto last = text.find(end, codes);
  ASSERT_NE(last, std::string::npos) << text;
  EXPECT_EQ(text.find_first_not_of(" \n", last + end.size()), std::string::npos) << text;
  for (const char* code :
       {"0 normal end", "1 a recording or the dump", "2 bad command line or text",
        "no window or terminal", "129 the terminal or the display went away",
        "130 broken off by the user"}) {
    EXPECT_NE(text.substr(codes).find(code), std::string::npos) << code;
  }
}

TEST(CommandLine, ReplaceTakesWhatCodePage437Lacks) {
  const TempDir dir("fx-replace");
  const auto result =
      RunFx({"center", "--replace", "--frontend", "headless", "--dump", dir / "dump"},
            "snow \xE2\x98\x83");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const auto rows = Lines(ReadFile(dir.path() / "dump" / "final.txt"));
  EXPECT_EQ(At(rows, 13, 38, 6), "snow ?");
}

}  // namespace
}  // namespace kx
