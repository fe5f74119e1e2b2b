// kelvorantix-fx in a pipe: the final screen printed as text, trimmed to what the effect
// drew, its colours as --color says.
#include <gtest/gtest.h>

#include "fx/fx_run.h"

namespace kx {
namespace {

using test::RunFx;

struct Printed {
  const char* effect;
  std::string text;  // standard output exactly, with no --color
};

void PrintTo(const Printed& c, std::ostream* out) {
  *out << c.effect;
}

class PrintsTheFinalScreen : public ::testing::TestWithParam<Printed> {};

TEST_P(PrintsTheFinalScreen, TrimmedToWhatTheEffectDrew) {
  const auto result = RunFx({GetParam().effect, "--mute"}, "Hello\nWorld\n");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, GetParam().text);
  const auto never = RunFx({GetParam().effect, "--mute", "--color", "never"}, "Hello\nWorld\n");
  EXPECT_EQ(never.exit_code, 0) << never.err;
  EXPECT_EQ(never.out, "");
}

const std::string kFill = "*AbCdEfGh*";

INSTANTIATE_TEST_SUITE_P(
    Effects, PrintsTheFinalScreen,
    ::testing::Values(
        Printed{"center", "Hello\nWorld\n"}, Printed{"teletype", "Hello\nWorld\n"},
        Printed{"shoot", "Hello\nWorld\n"}, Printed{"slide", "Hello\nWorld\n"},
        Printed{"credits", "Hello\nWorld\n"},
        Printed{"marquee", "  *   *   *\n\n*  Hello\n   World\n          *\n  *   *\n"},
        Printed{"box",
                "╔═════════╗\n║         ║▒▒\n║  Hello  ║▒▒\n║  World  ║▒▒\n║         ║▒▒\n"
                "╚═════════╝▒▒\n  ▒▒▒▒▒▒▒▒▒▒▒\n"},
        Printed{"ticker",
                "World   Hello   World   Hello   World   Hello   World   Hello   World   Hello\n"},
        // The screens that end blank, and the letters of pixels, print nothing.
        Printed{"split", ""}, Printed{"fade", ""}, Printed{"bigfont", ""}),
    [](const auto& info) { return std::string(info.param.effect); });

// The patterned screens fill every row; the box stands in the middle of them.
TEST(PrintsTheFinalScreen, PatternedScreensWhole) {
  for (const char* effect : {"fill", "open"}) {
    const auto result = RunFx({effect, "--mute"}, "Hello\nWorld\n");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < result.out.size();) {
      const auto end = result.out.find('\n', at);
      lines.push_back(result.out.substr(at, end - at));
      at = end + 1;
    }
    ASSERT_EQ(lines.size(), 25u) << effect;
    EXPECT_EQ(lines[0].substr(0, kFill.size()), kFill) << effect;
    EXPECT_NE(lines[11].find("║  Hello  ║"), std::string::npos) << effect << ": " << lines[11];
  }
}

// Every glyph the player accepts is drawn as itself, the ten that a program's PRINT would
// take for control codes too.
TEST(PrintsTheFinalScreen, EveryAcceptedGlyph) {
  const std::string glyphs = "• ○ ∟ ◙ ♪ ♂ ♀ ↔ ▲ ▼";
  for (const char* effect : {"center", "teletype", "shoot", "slide", "credits"}) {
    const auto result = RunFx({effect, "--mute", "--", glyphs});
    ASSERT_EQ(result.exit_code, 0) << effect << ": " << result.err;
    EXPECT_EQ(result.out, glyphs + "\n") << effect;
  }
  const auto box = RunFx({"box", "--mute", "♪ Now showing ♪"});
  EXPECT_NE(box.out.find("║  ♪ Now showing ♪  ║▒▒\n"), std::string::npos) << box.out;
}

struct Coloured {
  const char* name;
  std::vector<std::string> args;
  std::string first_line;
};

void PrintTo(const Coloured& c, std::ostream* out) {
  *out << c.name;
}

class ColourAlways : public ::testing::TestWithParam<Coloured> {};

// The ground is the terminal's own, and the default white text on it is the terminal's own
// text colour, unless --fore or --back say otherwise; each line ends in a reset.
TEST_P(ColourAlways, FollowsTheColoursAsked) {
  std::vector<std::string> args = GetParam().args;
  args.insert(args.end(), {"--mute", "--color", "always", "Hi"});
  const auto result = RunFx(args);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), GetParam().first_line);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ColourAlways,
    ::testing::Values(
        Coloured{"default_colours_are_the_terminals", {"center"}, "\x1b[39;49mHi\x1b[0m\n"},
        Coloured{"own_fore_kept", {"center", "--fore", "yellow"}, "\x1b[93;49mHi\x1b[0m\n"},
        Coloured{"own_back_painted", {"center", "--back", "red"}, "\x1b[97;41mHi\x1b[0m\n"},
        Coloured{"box_keeps_its_panel", {"box"}, "\x1b[97;44m╔══════╗\x1b[0m\n"},
        Coloured{"doubled_cells_at_40_columns",
                 {"center", "--columns", "40"},
                 "\x1b[39;49mH i \x1b[0m\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx
