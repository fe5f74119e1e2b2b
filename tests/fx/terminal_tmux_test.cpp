// kelvorantix-fx in a real terminal: a tmux pane running an interactive shell, as a user
// types the commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/glyph_data.h"
#include "support/process.h"
#include "support/shell.h"

namespace kx {
namespace {

using test::ReadFile;
using test::ShellOutput;
using test::ShellQuote;
using test::TempDir;
using test::WaitFor;

// A tmux server of its own running one interactive shell in a pane of 80 columns.
class ShellPane {
 public:
  ShellPane(const std::string& name, int rows, int columns = 80)
      : socket_("kx-fx-" + name + "-" + std::to_string(::getpid())) {
    Command("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
            " -s kx " +
            ShellQuote("env PS1='$ ' TERM=xterm-256color bash --norc --noprofile -i"));
    Command("set-option -g status off");
  }
  ~ShellPane() { Command("kill-server"); }

  // Types a command line and Enter.
  void Type(const std::string& line) const {
    Command("send-keys -t kx -l " + ShellQuote(line));
    Command("send-keys -t kx Enter");
  }
  std::string Text() const { return Command("capture-pane -p -t kx"); }
  bool AlternateScreen() const {
    return Command("display -p -t kx '#{alternate_on}'").starts_with("1");
  }
  std::string Command(const std::string& args) const {
    return ShellOutput("tmux -L " + socket_ + " -f /dev/null " + args);
  }

 private:
  std::string socket_;
};

std::string Fx() {
  return "timeout --foreground -k 2 60 " + ShellQuote(KX_FX_BINARY);
}

// The pane's lines, trailing blanks and blank lines at the end cut.
std::vector<std::string> PaneLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The first line that holds the text and nothing else but blanks.
std::size_t LineWith(const std::vector<std::string>& lines, const std::string& text) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto at = lines[i].find(text);
    if (at != std::string::npos && lines[i].find_first_not_of(' ') == at &&
        lines[i].size() == at + text.size()) {
      return i;
    }
  }
  return std::string::npos;
}

TEST(FxInTerminal, InlineLeavesTheLastFrameOnTheNormalScreenWithThePromptBelow) {
  const TempDir dir("fx-inline");
  ShellPane pane("inline", 24);  // the usual size, smaller than the screen
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find('$') != std::string::npos; }, 30));
  pane.Type("stty -g >" + (dir / "before") + "; printf 'Hello\\nWorld\\n' | " + Fx() +
            " teletype --inline --mute; echo \"fin\"\"ished $?\"; stty -g >" + (dir / "after"));
  bool alternate = false;
  ASSERT_TRUE(WaitFor([&] {
    alternate = alternate || pane.AlternateScreen();
    return pane.Text().find("finished ") != std::string::npos;
  })) << pane.Text();
  const auto lines = PaneLines(pane.Text());
  const std::size_t hello = LineWith(lines, "Hello");
  const std::size_t done = LineWith(lines, "finished 0");
  ASSERT_NE(hello, std::string::npos) << pane.Text();
  ASSERT_NE(done, std::string::npos) << pane.Text();
  EXPECT_EQ(LineWith(lines, "World"), hello + 1) << pane.Text();
  EXPECT_GT(done, hello + 1);
  EXPECT_EQ(lines[hello].find("Hello"), 37u) << "centred as on the full screen";
  EXPECT_FALSE(alternate);
  EXPECT_TRUE(WaitFor([&] { return lines.back() == "$" || PaneLines(pane.Text()).back() == "$"; }));
  EXPECT_EQ(ReadFile(dir.path() / "before"), ReadFile(dir.path() / "after"));
}

struct InlineCase {
  const char* effect;
  std::string last_row;  // a row just above the one the run's end is told on
  std::size_t above = 1;  // how far above it
};

void PrintTo(const InlineCase& c, std::ostream* out) {
  *out << c.effect;
}

class FxInline : public ::testing::TestWithParam<InlineCase> {};

// With no hold the final frame stays in the rows the effect drew in, with the shell's next
// line right under them; an effect that runs until a key ends with the one key.
TEST_P(FxInline, LeavesTheFinalFrameAboveThePrompt) {
  ShellPane pane(std::string("inline-") + GetParam().effect, 40);
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find('$') != std::string::npos; }, 30));
  pane.Type("printf 'Hello\\nWorld\\n' | " + Fx() + " " + GetParam().effect +
            " --inline --mute; echo \"fin\"\"ished $?\"");
  if (std::string(GetParam().effect) == "marquee" || std::string(GetParam().effect) == "ticker") {
    // The typed command holds the text too: the effect's own row has nothing else on it.
    ASSERT_TRUE(WaitFor([&] {
      for (const std::string& line : PaneLines(pane.Text())) {
        if (line.find("World") != std::string::npos && line.find('\'') == std::string::npos) {
          return true;
        }
      }
      return false;
    })) << pane.Text();
    pane.Command("send-keys -t kx Space");
  }
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find("finished ") != std::string::npos; }))
      << pane.Text();
  const auto lines = PaneLines(pane.Text());
  const std::size_t done = LineWith(lines, "finished 0");
  ASSERT_NE(done, std::string::npos) << pane.Text();
  ASSERT_GT(done, 1u) << pane.Text();
  ASSERT_GT(done, GetParam().above) << pane.Text();
  EXPECT_NE(lines[done - GetParam().above].find(GetParam().last_row), std::string::npos)
      << pane.Text();
}

struct WidthCase {
  int columns;
  const char* options;
  int shift;          // how far right of an 80-column terminal's place the text sits
  bool own_colours;   // the row in the terminal's own colours: no colour sequence in it
};

void PrintTo(const WidthCase& c, std::ostream* out) {
  *out << c.columns << " columns" << c.options;
}

class FxInlineWidth : public ::testing::TestWithParam<WidthCase> {};

// Inline rows sit in the middle of a wide terminal and, unless colours are asked for, in the
// terminal's own colours: no band of the machine's black on a light theme.
TEST_P(FxInlineWidth, RowsSitInTheTerminalsWidthAndColours) {
  const WidthCase& c = GetParam();
  ShellPane pane("width-" + std::to_string(c.columns), 10, c.columns);
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find('$') != std::string::npos; }, 30));
  pane.Type(Fx() + " center --inline --mute" + c.options + " Hello; echo \"fin\"\"ished $?\"");
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find("finished 0") != std::string::npos; }))
      << pane.Text();
  const auto lines = PaneLines(pane.Text());
  // The effect's row, below the typed command that holds the text too.
  std::size_t row = std::string::npos;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("Hello") != std::string::npos && lines[i].find(';') == std::string::npos) {
      row = i;
    }
  }
  ASSERT_NE(row, std::string::npos) << pane.Text();
  // The console centres "Hello" in its 80 columns from column 38 (1-based).
  EXPECT_EQ(lines[row].find("Hello"), static_cast<std::size_t>(37 + c.shift)) << lines[row];
  const auto coloured = PaneLines(pane.Command("capture-pane -e -p -t kx"));
  ASSERT_GT(coloured.size(), row);
  EXPECT_EQ(coloured[row].find('\x1b') == std::string::npos, c.own_colours) << coloured[row];
}

INSTANTIATE_TEST_SUITE_P(Terminals, FxInlineWidth,
                         ::testing::Values(WidthCase{80, "", 0, true},
                                           WidthCase{132, "", 26, true},
                                           WidthCase{101, "", 10, true},
                                           WidthCase{132, " --back 1", 26, false}));

INSTANTIATE_TEST_SUITE_P(
    Effects, FxInline,
    ::testing::Values(InlineCase{"center", "World"}, InlineCase{"teletype", "World"},
                      InlineCase{"shoot", "World"}, InlineCase{"slide", "World"},
                      InlineCase{"split", ""}, InlineCase{"credits", "World"},
                      InlineCase{"box", "▒▒▒▒▒▒▒▒▒▒▒"}, InlineCase{"marquee", "*   *"},
                      InlineCase{"ticker", "Hello   World"},
                      // The fill's closing row of Xs takes the last pattern's random colours,
                      // and the terminal shows letters in their own background as blanks:
                      // the pattern's bottom row is checked instead.
                      InlineCase{"fill", "AbCdEfGh", 2}, InlineCase{"open", "AbCdEfGh", 2}),
    [](const auto& info) { return std::string(info.param.effect); });

TEST(FxInTerminal, FullScreenUsesTheAlternateScreenAndGivesTheShellBack) {
  const TempDir dir("fx-full");
  ShellPane pane("full", 26);
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find('$') != std::string::npos; }, 30));
  pane.Type("stty -g >" + (dir / "before") + "; " + Fx() +
            " center --frontend terminal --hold 2 --mute --record " + (dir / "shown.cast") +
            " 'Hello World'; echo \"fin\"\"ished $?\"; stty -g >" + (dir / "after"));
  ASSERT_TRUE(WaitFor([&] { return pane.AlternateScreen(); }));
  EXPECT_TRUE(WaitFor([&] { return pane.Text().find("Hello World") != std::string::npos; }));
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find("finished ") != std::string::npos; }));
  EXPECT_FALSE(pane.AlternateScreen());
  EXPECT_NE(pane.Text().find("finished 0"), std::string::npos) << pane.Text();
  EXPECT_EQ(pane.Text().find("Hello World'"), pane.Text().find("Hello World"))
      << "only the typed command holds the text on the normal screen";
  EXPECT_EQ(ReadFile(dir.path() / "before"), ReadFile(dir.path() / "after"));
  // What the view showed, recorded live.
  const std::string cast = ReadFile(dir.path() / "shown.cast");
  EXPECT_EQ(cast.rfind("{\"version\": 2", 0), 0u) << cast.substr(0, 80);
  EXPECT_NE(cast.find("Hello World"), std::string::npos);
}

// The terminal's text view draws no glyph, so a text effect needs no font file; a graphics
// effect's pictures do, and without the files the run ends with the terminal given back and
// one line on the normal screen.
TEST(FxInTerminal, OnlyPicturesNeedTheFontFiles) {
  ShellPane pane("nofonts", 26);
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find('$') != std::string::npos; }, 30));
  const std::string no_fonts = "env KX_CONSOLEFONTS_DIR=/nonexistent/fonts " + Fx();
  pane.Type(no_fonts + " center --frontend terminal --hold 1 --mute 'Hello World'; " +
            "echo \"fin\"\"ished $?\"");
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find("finished ") != std::string::npos; }));
  EXPECT_NE(pane.Text().find("finished 0"), std::string::npos) << pane.Text();
  if (test::kFontsBuiltIn) return;
  pane.Type("clear; " + no_fonts + " bigfont --frontend terminal --hold 1 --mute Hi; " +
            "echo \"ended\"\" $?\"");
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find("ended ") != std::string::npos; }));
  EXPECT_FALSE(pane.AlternateScreen());
  const std::string text = pane.Text();
  EXPECT_NE(text.find("ended 2"), std::string::npos) << text;
  EXPECT_NE(text.find("kelvorantix-fx: cannot open font file /nonexistent/fonts/cp865-8x"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace kx
