// The terminal front end in a real terminal: tmux at fixed sizes, running the real binary.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "console/cp437.h"
#include "support/appended_lines.h"
#include "support/trace_lines.h"
#include "support/loaded.h"
#include "support/process.h"
#include "support/shell.h"
#include "terminal/screen.h"

namespace kx {
namespace {

using test::AppendedLines;
using test::HasLibrary;
using test::JsonLines;
using test::LoadedFiles;
using test::LoadTellingWords;
using test::ReadJsonLines;
using test::ReadFile;
using test::ShellOutput;
using test::ShellQuote;
using test::TempDir;
using test::WaitFor;

// Every demo in a pane is bounded by this, in case a test loses track of it. It must outlast
// the waits of the slowest test: on a loaded machine under the sanitizers they stretch well
// beyond a minute, and a demo ended beneath a test passes for one that ended by itself.
std::string Guard(int seconds) {
  return "timeout --foreground -k 2 " + std::to_string(seconds) + " ";
}
const std::string kGuard = Guard(240);

// One tmux server of our own, so that nothing else's sessions are touched.
class Tmux {
 public:
  Tmux() : socket_("kx-term-" + std::to_string(::getpid()) + "-" + std::to_string(++count_)) {}
  ~Tmux() { Command("kill-server"); }

  // Starts the demo in a pane of columns x rows. The pane's shell records the terminal's
  // modes before and after, the exit code, and the demo's process id. Standard error goes
  // to a file, or to the pane itself.
  void Start(const TempDir& dir, int columns, int rows, const std::string& env,
             const std::vector<std::string>& args, bool errors_to_pane = false,
             const std::string& guard = kGuard, const std::string& binary = KX_DEMO_BINARY) {
    std::string demo = guard + ShellQuote(binary);
    for (const std::string& arg : args) demo += " " + ShellQuote(arg);
    const std::string errors = errors_to_pane ? "" : " 2>" + (dir / "err");
    const std::string script = "stty -g >" + (dir / "before") + "; env " + env + " " + demo +
                               " </dev/tty" + errors + " & echo $! >" + (dir / "pid") +
                               "; wait $!; echo $? >" + (dir / "exit") + "; stty -g >" +
                               (dir / "after") + "; sleep 60";
    Command("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
            " -s kx " + ShellQuote("sh -c " + ShellQuote(script)));
    Command("set-option -g status off");
  }
  // Starts an interactive shell with job control in a pane of columns x rows, for what a
  // user types: it runs `sh RUN` where RUN (written here) sets the title to "kx-shell",
  // records the terminal's modes before and after, the exit code and its own process id,
  // and runs the demo in the foreground.
  void StartShell(const TempDir& dir, int columns, int rows, const std::string& env,
                  const std::vector<std::string>& args) {
    std::string demo = kGuard + ShellQuote(KX_DEMO_BINARY);
    for (const std::string& arg : args) demo += " " + ShellQuote(arg);
    std::ofstream(dir / "run") << "echo $$ >" << (dir / "pid") << "\n"
                               << "printf '\\033]2;kx-shell\\033\\\\'\n"
                               << "stty -g >" << (dir / "before") << "\n"
                               << "env " << env << " " << demo << " 2>" << (dir / "err") << "\n"
                               << "echo $? >" << (dir / "exit") << "\n"
                               << "stty -g >" << (dir / "after") << "\n";
    Command("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
            " -s kx " + ShellQuote("env PS1='$ ' bash --norc --noprofile -i"));
    Command("set-option -g status off");
    Command("send-keys -t kx -l " + ShellQuote("sh " + (dir / "run")));
    Keys("Enter");
  }
  std::string Title() const { return Command("display -p -t kx '#{pane_title}'"); }
  std::string Command(const std::string& args) const {
    return ShellOutput("tmux -L " + socket_ + " -f /dev/null " + args);
  }
  std::string Capture() const { return Command("capture-pane -e -N -p -t kx"); }
  std::string Text() const { return Command("capture-pane -p -t kx"); }
  void Keys(const std::string& keys) const { Command("send-keys -t kx " + keys); }

 private:
  static inline int count_ = 0;
  std::string socket_;
};

// A pane's cells as capture-pane -e shows them.
struct PaneCell {
  char32_t ch = U' ';
  std::string fore = "default";
  std::string back = "default";
};

void ApplySgr(const std::string& params, std::string& fore, std::string& back) {
  std::vector<int> n;
  std::string part;
  for (const char c : params + ";") {
    if (c == ';' || c == ':') {
      n.push_back(part.empty() ? 0 : std::stoi(part));
      part.clear();
    } else {
      part += c;
    }
  }
  for (std::size_t k = 0; k < n.size(); ++k) {
    const int p = n[k];
    if (p == 0) {
      fore = back = "default";
    } else if ((p == 38 || p == 48) && k + 1 < n.size()) {
      std::string& target = p == 38 ? fore : back;
      if (n[k + 1] == 2 && k + 4 < n.size()) {
        target = "rgb" + std::to_string(n[k + 2]) + "," + std::to_string(n[k + 3]) + "," +
                 std::to_string(n[k + 4]);
        k += 4;
      } else if (n[k + 1] == 5 && k + 2 < n.size()) {
        target = "idx" + std::to_string(n[k + 2]);
        k += 2;
      }
    } else if (p == 39) {
      fore = "default";
    } else if (p == 49) {
      back = "default";
    } else if (p >= 30 && p <= 37) {
      fore = "idx" + std::to_string(p - 30);
    } else if (p >= 90 && p <= 97) {
      fore = "idx" + std::to_string(p - 90 + 8);
    } else if (p >= 40 && p <= 47) {
      back = "idx" + std::to_string(p - 40);
    } else if (p >= 100 && p <= 107) {
      back = "idx" + std::to_string(p - 100 + 8);
    }
  }
}

std::vector<std::vector<PaneCell>> ParsePane(const std::string& capture) {
  std::vector<std::vector<PaneCell>> rows(1);
  std::string fore = "default", back = "default";
  for (std::size_t i = 0; i < capture.size();) {
    const auto c = static_cast<unsigned char>(capture[i]);
    if (c == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < capture.size() && (capture[end] < 0x40 || capture[end] > 0x7e)) ++end;
      if (end < capture.size() && capture[end] == 'm')
        ApplySgr(capture.substr(i + 2, end - i - 2), fore, back);
      i = end + 1;
    } else if (c == '\n') {
      rows.emplace_back();
      ++i;
    } else {
      const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      char32_t ch = length == 1 ? c : c & (0x3F >> (length - 1));
      for (int k = 1; k < length && i + k < capture.size(); ++k) {
        ch = (ch << 6) | (static_cast<unsigned char>(capture[i + k]) & 0x3F);
      }
      rows.back().push_back(PaneCell{ch, fore, back});
      i += static_cast<std::size_t>(length);
    }
  }
  return rows;
}

std::string ColourName(ColourDepth depth, int colour, bool background) {
  std::string fore, back;
  ApplySgr(SgrColour(depth, colour, background), fore, back);
  return background ? back : fore;
}

int Hex(const std::string& row, std::size_t cell) {
  return std::stoi(row.substr(cell * 2, 2), nullptr, 16);
}

// A dump file's state. The waits look at the dumps every tenth of a second, and parsing
// each one again, a quarter megabyte at -O0, kept a core busy: a dump is parsed again only
// once its size or time of writing has changed. Throws while it is not whole.
const nlohmann::json& ParsedDump(const std::filesystem::path& path) {
  struct Parsed {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    nlohmann::json state;
  };
  static std::map<std::filesystem::path, Parsed> parsed;
  const std::uintmax_t size = std::filesystem::file_size(path);
  const auto written = std::filesystem::last_write_time(path);
  const auto known = parsed.find(path);
  if (known != parsed.end() && known->second.size == size && known->second.written == written) {
    return known->second.state;
  }
  Parsed fresh{size, written, nlohmann::json::parse(ReadFile(path))};
  return parsed.insert_or_assign(path, std::move(fresh)).first->second.state;
}

// The first dump of a scene: the screen at the moment its first scripted key came. A dump
// still being written counts as there (busy).
std::optional<nlohmann::json> SceneDump(const TempDir& dir, int scene, bool* busy = nullptr) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "dumps")) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    try {
      const nlohmann::json& state = ParsedDump(path);
      if (state["scene"] == scene) return state;
    } catch (const std::exception&) {
      if (busy != nullptr) *busy = true;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

struct ScreenCase {
  int scene;
  const char* env;
  ColourDepth depth;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << "scene " << c.scene << ", " << c.env;
}

std::string ScreenCaseName(const testing::TestParamInfo<ScreenCase>& info) {
  static const char* const kDepths[] = {"Colours16", "Colours256", "TrueColour"};
  return "Scene" + std::to_string(info.param.scene) + kDepths[static_cast<int>(info.param.depth)];
}

class TerminalInTmux : public testing::TestWithParam<ScreenCase> {};

// The pane shows the machine's screen cell by cell, glyphs and colours. Once the scene's
// screen is up, Ctrl+S freezes the machine with the pane showing its last frame; Ctrl+C then
// ends the run, and the final dump is the machine's screen at that very moment.
TEST_P(TerminalInTmux, PaneShowsTheMachineScreen) {
  const ScreenCase c = GetParam();
  const TempDir dir("tmux-screen");
  std::filesystem::create_directories(dir / "dumps");
  Tmux tmux;
  tmux.Start(dir, 80, 25, c.env,
             {"--frontend", "terminal", "--scene", std::to_string(c.scene), "--dump",
              dir / "dumps"});
  const std::string scene = " - " + std::to_string(c.scene) + "/19 ";
  // The scenes before it run unseen first, slowly under the sanitizers.
  ASSERT_TRUE(WaitFor([&] { return tmux.Title().find(scene) != std::string::npos; }, 150))
      << tmux.Title();
  // Two captures alike, with lettering on them: the scene has drawn its screen and waits.
  std::string previous;
  ASSERT_TRUE(WaitFor([&] {
    const std::string capture = tmux.Capture();
    const std::string text = tmux.Text();
    const bool still = capture == previous && std::count_if(text.begin(), text.end(), [](char ch) {
                                                return ch != ' ' && ch != '\n';
                                              }) > 20;
    previous = capture;
    return still;
  }));
  tmux.Keys("C-s");
  ASSERT_TRUE(WaitFor([&] { return tmux.Title().find("(paused)") != std::string::npos; }));
  const std::string last = tmux.Capture();
  tmux.Keys("C-c");
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "after").empty(); }, 40));
  ASSERT_EQ(std::stoi(ReadFile(dir / "exit")), 130);
  const nlohmann::json state = nlohmann::json::parse(ReadFile(dir / "dumps/final.json"));
  ASSERT_EQ(state["scene"], c.scene);
  ASSERT_EQ(state["mode"], 0);
  const int columns = state["columns"];
  const int width = CellWidth(columns);
  const auto pane = ParsePane(last);
  ASSERT_GE(pane.size(), 25u);
  int checked = 0;
  for (int row = 0; row < state["rows"]; ++row) {
    const std::string chars = state["chars"][row];
    const std::string attrs = state["attrs"][row];
    ASSERT_GE(pane[row].size(), 80u) << row;
    for (int column = 0; column < columns; ++column) {
      const auto code = static_cast<uint8_t>(Hex(chars, column));
      const int attr = Hex(attrs, column);
      const PaneCell& cell = pane[row][column * width];
      const char32_t glyph = width == 2 ? DoubledGlyph(code).first : Cp437ToUnicode(code);
      if ((attr & 0x80) == 0) {
        EXPECT_EQ(cell.ch, glyph) << "row " << row + 1 << " column " << column + 1;
        if (width == 2) {
          EXPECT_EQ(pane[row][column * 2 + 1].ch, DoubledGlyph(code).second);
        }
      }
      EXPECT_EQ(cell.back, ColourName(c.depth, (attr >> 4) & 7, true)) << row << "," << column;
      if (cell.ch != U' ') {
        EXPECT_EQ(cell.fore, ColourName(c.depth, attr & 15, false)) << row << "," << column;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 20);  // the screen had something on it
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TerminalInTmux,
    testing::Values(ScreenCase{6, "TERM=xterm-256color COLORTERM=truecolor", ColourDepth::kTrue},
                    ScreenCase{6, "TERM=xterm-256color COLORTERM=", ColourDepth::k256},
                    ScreenCase{16, "TERM=xterm COLORTERM=", ColourDepth::kAnsi16}),
    ScreenCaseName);

// The keys the polls of a run's trace found, so far.
class PolledKeys {
 public:
  explicit PolledKeys(const std::filesystem::path& trace_file) : trace_(trace_file) {}

  const std::vector<std::string>& operator()() {
    trace_.ReadOn([&](std::string_view line) {
      // Most lines are polls that found no key: passed over unparsed.
      if (line.find("\"result\":\"\"}") != std::string_view::npos) return;
      const auto record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded() || record["op"] != "PollKey") return;
      const std::string result = record["result"];
      if (!result.empty()) keys_.push_back(result);
    });
    return keys_;
  }

 private:
  AppendedLines trace_;
  std::vector<std::string> keys_;
};

// Keys typed into the terminal reach the program as PC keys, in order. The first scrolling
// text window polls the keyboard all the time and ignores what it does not know until Esc,
// so every key is read the moment it arrives.
TEST(TerminalInTmuxKeys, TypedKeysArriveAsPcKeys) {
  const TempDir dir("tmux-keys");
  Tmux tmux;
  tmux.Start(dir, 80, 25, "TERM=xterm-256color",
             {"--frontend", "terminal", "--scene", "14", "--trace", dir / "trace", "--trace-ops",
              "PollKey"});
  ASSERT_TRUE(WaitFor(
      [&] { return tmux.Text().find("This is a scrolling text window.") != std::string::npos; },
      20));
  const std::pair<const char*, std::string> keys[] = {
      {"Up", std::string("\0H", 2)},
      {"Down", std::string("\0P", 2)},
      {"PgUp", std::string("\0I", 2)},
      {"PgDn", std::string("\0Q", 2)},
      {"F1", std::string("\0;", 2)},
      {"F12", std::string("\0\x86", 2)},
      {"Home", std::string("\0G", 2)},
      {"DC", std::string("\0S", 2)},
      {"x", "x"},
      {"Enter", "\r"},
      {"BSpace", "\b"},
      {"Escape", "\x1b"},
  };
  // Each key is typed once the one before has been read, so that no two run together.
  PolledKeys polled(dir / "trace");
  const std::size_t before = polled().size();
  std::vector<std::string> expected;
  for (const auto& [name, key] : keys) {
    tmux.Keys(name);
    expected.push_back(key);
    ASSERT_TRUE(WaitFor([&] { return polled().size() >= before + expected.size(); }, 20)) << name;
  }
  std::vector<std::string> got = polled();
  // The trace gives code points as UTF-8; bring F12's 134 back to one byte.
  for (std::string& key : got) {
    if (key == std::string("\0\xc2\x86", 3)) key = std::string("\0\x86", 2);
  }
  // Before them come the keys that walked through the scenes before the start scene.
  ASSERT_GE(got.size(), expected.size());
  got.erase(got.begin(), got.end() - static_cast<std::ptrdiff_t>(expected.size()));
  EXPECT_EQ(got, expected);
  tmux.Keys("C-c");
}

struct ExitCase {
  const char* name;
  std::vector<std::string> args;
  int signal;        // sent to the demo, 0: none
  const char* keys;  // typed, "" for none
  int exit_code;
  const char* env = "TERM=xterm-256color";
};

void PrintTo(const ExitCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalRestored : public testing::TestWithParam<ExitCase> {};

// However the run ends, the terminal is back as it was: its modes, the main screen and a
// visible cursor. A stop signal ends the run as a break does, the trace whole to its last
// line and the final dump beside the others.
TEST_P(TerminalRestored, AfterEveryWayOut) {
  const ExitCase c = GetParam();
  const TempDir dir("tmux-exit");
  Tmux tmux;
  std::vector<std::string> args = {"--frontend", "terminal"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  if (c.signal != 0) {
    args.insert(args.end(),
                {"--dump", dir / "dumps", "--trace", dir / "trace", "--trace-ops", "PollKey"});
  }
  tmux.Start(dir, 80, 25, c.env, args);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir / "pid"); }));
  if (c.signal != 0 || *c.keys != '\0') {
    ASSERT_TRUE(
        WaitFor([&] { return tmux.Command("display -p -t kx '#{alternate_on}'") == "1\n"; }));
    // The first picture drawn: the program is running its frames.
    ASSERT_TRUE(WaitFor([&] {
      const std::string text = tmux.Text();
      return text.find_first_not_of(" \n") != std::string::npos;
    }));
  }
  if (*c.keys != '\0') tmux.Keys(c.keys);
  if (c.signal != 0) {
    // The pane's job is the timeout guard; the demo is its child.
    const std::string demo = ShellOutput("pgrep -P " + ReadFile(dir / "pid"));
    ASSERT_FALSE(demo.empty());
    ::kill(std::stoi(demo), c.signal);
  }
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "after").empty(); }, 40));
  EXPECT_EQ(std::stoi(ReadFile(dir / "exit")), c.exit_code);
  EXPECT_EQ(ReadFile(dir / "before"), ReadFile(dir / "after"));
  EXPECT_EQ(tmux.Command("display -p -t kx '#{alternate_on} #{cursor_flag}'"), "0 1\n");
  if (c.signal == 0 || c.exit_code != 130) return;
  const JsonLines trace = ReadJsonLines(dir / "trace");
  EXPECT_GT(trace.count, 0);
  EXPECT_EQ(trace.first_bad, 0) << "line " << trace.first_bad << ": " << trace.bad_line;
  std::ifstream final_dump(dir / "dumps/final.json");
  EXPECT_FALSE(nlohmann::json::parse(final_dump, nullptr, false).is_discarded());
  EXPECT_TRUE(std::filesystem::exists(dir / "dumps/001.json"));
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, TerminalRestored,
    // A normal end, with a sound device open to the last note.
    testing::Values(ExitCase{"normal",
                             {"--scene", "19", "--autoplay"},
                             0,
                             "",
                             0,
                             "TERM=xterm-256color SDL_AUDIODRIVER=dummy"},
                    ExitCase{"usage", {"--scene", "99"}, 0, "", 2},
                    ExitCase{"ctrl_c", {"--scene", "6"}, 0, "C-c", 130},
                    ExitCase{"sigint", {"--scene", "6"}, SIGINT, "", 130},
                    ExitCase{"sigterm", {"--scene", "6"}, SIGTERM, "", 130},
                    ExitCase{"sighup", {"--scene", "6"}, SIGHUP, "", 130},
                    ExitCase{"sigquit", {"--scene", "6"}, SIGQUIT, "", 130},
                    ExitCase{"crash", {"--scene", "6"}, SIGSEGV, "", 128 + SIGSEGV},
                    ExitCase{"abort", {"--scene", "6"}, SIGABRT, "", 128 + SIGABRT},
                    // The sound device's thread is there too; the signal may land on it.
                    ExitCase{"sigterm_sounding",
                             {"--scene", "6"},
                             SIGTERM,
                             "",
                             130,
                             "TERM=xterm-256color SDL_AUDIODRIVER=dummy"},
                    ExitCase{"crash_sounding",
                             {"--scene", "6"},
                             SIGSEGV,
                             "",
                             128 + SIGSEGV,
                             "TERM=xterm-256color SDL_AUDIODRIVER=dummy"},
                    ExitCase{"ctrl_c_sounding",
                             {"--scene", "6"},
                             0,
                             "C-c",
                             130,
                             "TERM=xterm-256color SDL_AUDIODRIVER=dummy"}),
    [](const testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

// Cells of the pane drawn with block symbols: a picture of the screen.
int BlockCells(const std::string& capture) {
  int blocks = 0;
  for (const auto& row : ParsePane(capture)) {
    blocks += static_cast<int>(std::count_if(row.begin(), row.end(), [](const PaneCell& cell) {
      return cell.ch >= U'\u2580' && cell.ch <= U'\u259F';
    }));
  }
  return blocks;
}

// A terminal too small for anything readable shows what it needs; a larger one that cannot
// hold the screen as text shows it as a picture; once it can, the screen is text again.
TEST(TerminalInTmuxSize, TooSmallNoticeThenPictureThenText) {
  const TempDir dir("tmux-small");
  Tmux tmux;
  tmux.Start(dir, 30, 10, "TERM=xterm-256color", {"--frontend", "terminal", "--scene", "1"});
  ASSERT_TRUE(WaitFor(
      [&] { return tmux.Text().find("Needs a terminal of 40 x 12.") != std::string::npos; }));
  EXPECT_NE(tmux.Text().find("This one is 30 x 10."), std::string::npos);
  tmux.Command("resize-window -t kx -x 80 -y 24");
  ASSERT_TRUE(WaitFor([&] { return BlockCells(tmux.Capture()) > 100; })) << tmux.Text();
  EXPECT_EQ(tmux.Text().find("eeds"), std::string::npos);
  tmux.Command("resize-window -t kx -x 80 -y 43");
  ASSERT_TRUE(WaitFor([&] { return tmux.Text().find("press any key") != std::string::npos; }));
  EXPECT_EQ(BlockCells(tmux.Capture()), 0) << tmux.Text();
  tmux.Keys("C-c");
}

// In the usual 80 x 24 terminal a 43-row scene plays as a picture fitted to it, the status
// row under it, and takes keys: the key the title screen waits for moves on to the next scene.
// The screen is first shown as text, where its marquee tells that it waits.
TEST(TerminalInTmuxSize, TallSceneIsAPictureThatTakesKeys) {
  const TempDir dir("tmux-tall");
  Tmux tmux;
  tmux.Start(dir, 80, 43, "TERM=xterm-256color",
             {"--frontend", "terminal", "--scene", "1", "--mute"});
  ASSERT_TRUE(WaitFor(
      [&] { return tmux.Text().find("press any key . . . . .") != std::string::npos; }));
  // Its row of stars is the marquee, which reads keys.
  ASSERT_TRUE(WaitFor([&] { return tmux.Text().find("*   *   *") != std::string::npos; }));
  tmux.Command("resize-window -t kx -x 80 -y 24");
  ASSERT_TRUE(WaitFor([&] { return BlockCells(tmux.Capture()) > 100; })) << tmux.Text();
  const std::string text = tmux.Text();
  EXPECT_EQ(text.find("eeds"), std::string::npos) << text;
  EXPECT_NE(text.find(" 1/19 "), std::string::npos) << text;
  EXPECT_NE(text.find("Ctrl+C quit"), std::string::npos) << text;
  tmux.Keys("Space");
  ASSERT_TRUE(WaitFor([&] { return tmux.Title().find(" - 2/19 ") != std::string::npos; }, 30))
      << tmux.Title();
  tmux.Keys("C-c");
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "after").empty(); }, 40));
  EXPECT_EQ(std::stoi(ReadFile(dir / "exit")), 130);
}

struct LoadCase {
  std::string name;
  int rows;  // of an 80-column terminal
  std::string sound;  // "--mute", or SDL's audio driver
  std::vector<std::string> modules;  // the only ones loaded
  std::vector<std::string> libraries;  // loaded with them
  std::vector<std::string> absent;     // not loaded
};

void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalLoading : public testing::TestWithParam<LoadCase> {};

// A terminal run takes the picture module (chafa and glib) only when it shows a picture, and
// the sound module only when it sounds. Scene 6 is text that fits 80 x 25; scene 1's 43 rows
// in 24 are a picture.
TEST_P(TerminalLoading, TakesOnlyTheModulesOfWhatItShows) {
  const LoadCase& c = GetParam();
  const TempDir dir("tmux-loading");
  const TempDir told("tmux-told");
  const int scene = c.rows == 24 ? 1 : 6;
  std::vector<std::string> args = {"--frontend", "terminal", "--scene", std::to_string(scene)};
  std::string env = "TERM=xterm-256color G_SLICE=always-malloc " + LoadTellingWords(told.path());
  if (c.sound == "--mute") {
    args.push_back("--mute");
  } else {
    env += " SDL_AUDIODRIVER=" + c.sound;
  }
  Tmux tmux;
  tmux.Start(dir, 80, c.rows, env, args);
  const std::string shown = " - " + std::to_string(scene) + "/19 ";
  ASSERT_TRUE(WaitFor([&] { return tmux.Title().find(shown) != std::string::npos; }, 150))
      << tmux.Title();
  if (scene == 1) {
    ASSERT_TRUE(WaitFor([&] { return BlockCells(tmux.Capture()) > 100; })) << tmux.Text();
  }
  tmux.Keys("C-c");
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "after").empty(); }, 40));
  EXPECT_EQ(std::stoi(ReadFile(dir / "exit")), 130) << ReadFile(dir / "err");
  const std::set<std::string> loaded = LoadedFiles(told.path());
  for (const char* module : {"png.so", "sound.so", "picture.so", "video.so", "window.so"}) {
    const bool wanted = std::find(c.modules.begin(), c.modules.end(), module) != c.modules.end();
    EXPECT_EQ(loaded.contains(module), wanted) << module;
  }
  for (const std::string& library : c.libraries) EXPECT_TRUE(HasLibrary(loaded, library)) << library;
  for (const std::string& library : c.absent) EXPECT_FALSE(HasLibrary(loaded, library)) << library;
}

INSTANTIATE_TEST_SUITE_P(
    Shown, TerminalLoading,
    testing::Values(LoadCase{"MutedText", 25, "--mute", {}, {}, {"libSDL2", "libchafa", "libglib"}},
                    LoadCase{"SoundingText",
                             25,
                             "dummy",
                             {"sound.so"},
                             {"libSDL2"},
                             {"libchafa", "libglib"}},
                    LoadCase{"MutedPicture",
                             24,
                             "--mute",
                             {"picture.so"},
                             {"libchafa", "libglib"},
                             {"libSDL2"}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

struct MissingCase {
  std::string module;
  int rows;  // of an 80-column terminal: scene 6 is text in 25, scene 1 a picture in 24
  std::vector<std::string> args;
  std::string env;
};

void PrintTo(const MissingCase& c, std::ostream* out) {
  *out << c.module;
}

class TerminalMissingModule : public testing::TestWithParam<MissingCase> {};

// A copy of the program beside an empty module folder: the module the terminal view needs
// (the sound device as it opens, the pictures at the first one) ends the run with its one
// line once the terminal is back as it was, and exit code 2.
TEST_P(TerminalMissingModule, EndsTheRunWithItsOneLine) {
  const MissingCase& c = GetParam();
  const TempDir bin("tmux-bin");
  const std::filesystem::path program = bin.path() / "kelvorantix-demo";
  std::filesystem::copy_file(KX_DEMO_BINARY, program);
  std::filesystem::create_directory(bin.path() / "kelvorantix-modules");
  const TempDir dir("tmux-missing");
  std::vector<std::string> args = {"--frontend", "terminal", "--scene", c.rows == 24 ? "1" : "6"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  Tmux tmux;
  tmux.Start(dir, 80, c.rows, "TERM=xterm-256color " + c.env, args, false, kGuard,
             program.string());
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "after").empty(); }, 60)) << tmux.Text();
  EXPECT_EQ(std::stoi(ReadFile(dir / "exit")), 2);
  EXPECT_EQ(ReadFile(dir / "err"), "kelvorantix-demo: cannot load the " + c.module +
                                       " module: " + (bin / "kelvorantix-modules/") + c.module +
                                       ".so: cannot open shared object file: No such file or "
                                       "directory\n");
  EXPECT_EQ(ReadFile(dir / "before"), ReadFile(dir / "after"));
}

INSTANTIATE_TEST_SUITE_P(
    Modules, TerminalMissingModule,
    testing::Values(MissingCase{"sound", 25, {}, "SDL_AUDIODRIVER=dummy"},
                    MissingCase{"picture", 24, {"--mute"}, ""}),
    [](const testing::TestParamInfo<MissingCase>& info) { return info.param.module; });

class EveryScene : public testing::TestWithParam<int> {};

// Each scene plays in the usual 80 x 24 terminal: shown as text where it fits and as a
// picture fitted to the terminal where it does not, never frozen behind the too-small notice,
// and going on under autoplay. Each scene is its own case, so that together they take the
// longest scene's moment rather than the whole demonstration's 275 s.
TEST_P(EveryScene, PlaysIn80By24) {
  const int scene = GetParam();
  const TempDir dir("tmux-scene");
  Tmux tmux;
  // Once idle, the picture encoder's worker threads end, and glib's slice allocator leaves a
  // block of each behind that the leak checker counts; plain malloc leaves none.
  tmux.Start(dir, 80, 24, "TERM=xterm-256color G_SLICE=always-malloc",
             {"--frontend", "terminal", "--scene", std::to_string(scene), "--autoplay",
              "--mute"});
  char shown[8];
  std::snprintf(shown, sizeof shown, "%d/19 ", scene);
  std::string first;
  ASSERT_TRUE(WaitFor([&] {
    const std::string title = tmux.Title();
    first = tmux.Text();
    return title.find(shown) != std::string::npos &&
           first.find_first_not_of(" \n") != std::string::npos;
  })) << tmux.Title();
  // Going on: the screen changes, or the run moves past the scene.
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::string text = tmux.Text();
        EXPECT_EQ(text.find("eeds"), std::string::npos) << text;
        return text != first || tmux.Title().find(shown) == std::string::npos ||
               !ReadFile(dir / "after").empty();
      },
      60));
  tmux.Keys("C-c");
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "after").empty(); }));
  const int exit_code = std::stoi(ReadFile(dir / "exit"));
  EXPECT_TRUE(exit_code == 130 || exit_code == 0) << exit_code << ": " << ReadFile(dir / "err");
  EXPECT_EQ(ReadFile(dir / "before"), ReadFile(dir / "after"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, testing::Range(1, 20));

// Narrowed step by step, the terminal keeps the needed size in view, first and uncut, in
// fewer words each time; every step's notice replaces the last one whole.
TEST(TerminalInTmuxSize, TooSmallNoticeShortensToFitSmallTerminals) {
  struct Step {
    int columns, rows;
    std::vector<std::string> lines;  // from the top, each on a row of its own
    std::string gone;                // what the step before said
  };
  const Step steps[] = {
      {30, 10, {"Needs a terminal of 40 x 12.", "This one is 30 x 10."}, "This screen"},
      {16, 4, {"Needs 40 x 12,", "not 16 x 4."}, "terminal"},
      {12, 3, {"Needs 40x12"}, "not"},
      {3, 2, {"40x", "12"}, "Needs"},
  };
  const TempDir dir("tmux-tiny");
  Tmux tmux;
  tmux.Start(dir, steps[0].columns, steps[0].rows, "TERM=xterm-256color",
             {"--frontend", "terminal", "--scene", "1", "--mute"});
  for (const Step& step : steps) {
    tmux.Command("resize-window -t kx -x " + std::to_string(step.columns) + " -y " +
                 std::to_string(step.rows));
    const auto shows = [&] {
      const std::string text = tmux.Text();
      std::size_t at = 0;
      for (const std::string& line : step.lines) {
        at = text.find(line, at);
        if (at == std::string::npos) return false;
        at = text.find('\n', at);
      }
      return text.find(step.gone) == std::string::npos;
    };
    EXPECT_TRUE(WaitFor(shows)) << step.columns << " x " << step.rows << ":\n" << tmux.Text();
  }
  tmux.Keys("C-c");
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// The state letter of a process (R, S, T for stopped, ...), "" once it is gone.
std::string ProcessState(const std::string& pid) {
  const std::string stat = ReadFile("/proc/" + pid + "/stat");
  const auto end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? "" : stat.substr(end + 2, 1);
}

// The first dump the run wrote in a scene, read whole.
std::optional<nlohmann::json> WholeSceneDump(const TempDir& dir, int scene) {
  bool busy = false;
  auto state = SceneDump(dir, scene, &busy);
  return busy ? std::nullopt : state;
}

// Started in a terminal too small for anything readable, the scene waits, machine frozen,
// behind the notice; enlarged, it plays from its beginning exactly as a straight run does, with
// the whole terminal around the screen in the border colour and the status on the spare row.
TEST(TerminalInTmuxSize, TooSmallFreezesTheMachineUntilTheWindowFits) {
  const TempDir dir("tmux-frozen");
  std::filesystem::create_directories(dir / "dumps");
  const std::vector<std::string> run = {"--scene", "5", "--clock", "12:00:00", "--keys", "Space@1"};
  std::vector<std::string> straight = {"--frontend", "headless", "--dump", dir / "straight"};
  straight.insert(straight.end(), run.begin(), run.end());
  ASSERT_EQ(test::RunDemo(straight).exit_code, 3);
  const auto first = nlohmann::json::parse(ReadFile(dir / "straight/005.json"));
  const auto before = nlohmann::json::parse(ReadFile(dir / "straight/004.json"));
  ASSERT_EQ(first["scene"], 5);
  // Emulated seconds from the start of the scene to its first key, in a straight run.
  const double scene_seconds = first["time"].get<double>() - before["time"].get<double>();

  Tmux tmux;
  std::vector<std::string> args = {"--frontend", "terminal", "--dump", dir / "dumps"};
  args.insert(args.end(), run.begin(), run.end());
  tmux.Start(dir, 30, 10, "TERM=xterm-256color COLORTERM=truecolor SDL_AUDIODRIVER=dummy", args);
  ASSERT_TRUE(WaitFor(
      [&] { return tmux.Text().find("Needs a terminal of 40 x 12.") != std::string::npos; }));
  // Running on, the scene would have reached its key by now.
  EXPECT_FALSE(WaitFor([&] { return SceneDump(dir, 5).has_value(); }, scene_seconds + 1));

  tmux.Command("resize-window -t kx -x 100 -y 50");
  ASSERT_TRUE(WaitFor([&] { return tmux.Text().find("5/19 TeleType") != std::string::npos; }));
  const auto pane = ParsePane(tmux.Capture());
  ASSERT_GE(pane.size(), 50u);
  const std::string black = ColourName(ColourDepth::kTrue, 0, true);
  for (int row = 0; row < 50; ++row) {
    ASSERT_GE(pane[row].size(), 100u) << row;
    for (int column = 0; column < 100; ++column) {
      const bool screen = row >= 12 && row < 37 && column >= 10 && column < 90;
      if (!screen) {
        EXPECT_EQ(pane[row][column].back, black) << row << "," << column;
      }
    }
  }
  const std::string text = tmux.Text();
  EXPECT_NE(text.find("Ctrl+C quit"), std::string::npos) << text;

  ASSERT_TRUE(WaitFor([&] { return WholeSceneDump(dir, 5).has_value(); }, 30));
  EXPECT_EQ(*WholeSceneDump(dir, 5), first);
  tmux.Keys("C-c");
}

// A user's shell with job control: the title tells the scene and the pause, Ctrl+Z gives
// the terminal back with the process stopped, fg brings the whole screen back with keys
// working, and the shell's title and modes survive it all.
TEST(TerminalInTmuxJob, TitlePauseSuspendAndResume) {
  const TempDir dir("tmux-job");
  Tmux tmux;
  tmux.StartShell(dir, 80, 26, "TERM=xterm-256color SDL_AUDIODRIVER=dummy",
                  {"--frontend", "terminal", "--scene", "14"});
  const std::string title = "Kelvorantix Effects - 14/19 Scrolling text windows\n";
  const std::string first_line = "This is a scrolling text window.";
  ASSERT_TRUE(WaitFor([&] { return tmux.Text().find(first_line) != std::string::npos; }));
  ASSERT_TRUE(WaitFor([&] { return tmux.Title() == title; })) << tmux.Title();
  EXPECT_TRUE(WaitFor([&] {
    return tmux.Text().find("14/19 Scrolling text windows  Ctrl+S pause") != std::string::npos;
  })) << tmux.Text();

  tmux.Keys("C-s");
  ASSERT_TRUE(WaitFor([&] { return tmux.Title().find("(paused)") != std::string::npos; }));
  EXPECT_TRUE(WaitFor([&] {
    return tmux.Text().find("paused: any key goes on") != std::string::npos;
  })) << tmux.Text();
  tmux.Keys("x");
  ASSERT_TRUE(WaitFor([&] { return tmux.Title() == title; })) << tmux.Title();

  tmux.Keys("C-z");
  ASSERT_TRUE(WaitFor([&] { return tmux.Text().find("Stopped") != std::string::npos; }));
  EXPECT_EQ(tmux.Command("display -p -t kx '#{alternate_on} #{cursor_flag}'"), "0 1\n");
  EXPECT_EQ(tmux.Title(), "kx-shell\n");
  // The script's child is the timeout guard; the demo is its child.
  const std::string guard = FirstLine(ShellOutput("pgrep -P " + FirstLine(ReadFile(dir / "pid"))));
  const std::string demo = FirstLine(ShellOutput("pgrep -P " + guard));
  ASSERT_FALSE(demo.empty());
  EXPECT_EQ(ProcessState(demo), "T");

  tmux.Command("send-keys -t kx -l fg");
  tmux.Keys("Enter");
  ASSERT_TRUE(WaitFor([&] {
    return tmux.Command("display -p -t kx '#{alternate_on}'") == "1\n" &&
           tmux.Text().find(first_line) != std::string::npos;
  }));
  ASSERT_TRUE(WaitFor([&] { return tmux.Title() == title; })) << tmux.Title();
  tmux.Keys("Down");
  ASSERT_TRUE(WaitFor([&] {
    const std::string text = tmux.Text();
    return text.find(first_line) == std::string::npos &&
           text.find("You can arrow down") != std::string::npos;
  }));

  tmux.Keys("C-c");
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "after").empty(); }, 20));
  EXPECT_EQ(std::stoi(ReadFile(dir / "exit")), 130);
  EXPECT_EQ(ReadFile(dir / "before"), ReadFile(dir / "after"));
  EXPECT_EQ(tmux.Title(), "kx-shell\n");
  EXPECT_EQ(tmux.Command("display -p -t kx '#{alternate_on} #{cursor_flag}'"), "0 1\n");
}

struct SoundCase {
  const char* name;
  const char* driver;
  bool mute;
  bool notice;
};

void PrintTo(const SoundCase& c, std::ostream* out) {
  *out << c.name;
}

class TerminalSound : public testing::TestWithParam<SoundCase> {};

// Starts scene 6 in a pane and breaks it off with Ctrl+C once the scene is on the screen,
// its sound going; waits for the pane's shell to note the end.
void BreakOffScene6(Tmux& tmux, const TempDir& dir, const std::string& env,
                    const std::vector<std::string>& options, bool errors_to_pane = false) {
  std::vector<std::string> args = {"--frontend", "terminal", "--scene", "6"};
  args.insert(args.end(), options.begin(), options.end());
  tmux.Start(dir, 80, 25, env, args, errors_to_pane);
  ASSERT_TRUE(
      WaitFor([&] { return tmux.Text().find("Demo of this SUBroutine.") != std::string::npos; }));
  tmux.Keys("C-c");
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "after").empty(); }, 40));
}

// Sound plays on a device when there is one; without one the run is silent after one line
// on standard error; --mute asks for no device at all. The run is the same either way.
TEST_P(TerminalSound, OneLineNoticeOnlyWithoutADevice) {
  const SoundCase c = GetParam();
  const TempDir dir("tmux-sound");
  Tmux tmux;
  BreakOffScene6(tmux, dir, std::string("TERM=xterm-256color SDL_AUDIODRIVER=") + c.driver,
                 c.mute ? std::vector<std::string>{"--mute"} : std::vector<std::string>{});
  EXPECT_EQ(std::stoi(ReadFile(dir / "exit")), 130);
  const std::string err = ReadFile(dir / "err");
  const std::string broken_off = "kelvorantix-demo: broken off with Ctrl+C\n";
  if (!c.notice) {
    EXPECT_EQ(err, broken_off);
    return;
  }
  EXPECT_EQ(err.rfind("kelvorantix-demo: no sound device (", 0), 0u) << err;
  EXPECT_NE(err.find("); running silent\n" + broken_off), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TerminalSound,
    testing::Values(SoundCase{"device", "dummy", false, false},
                    SoundCase{"no_device", "no-such-driver", false, true},
                    SoundCase{"muted_without_device", "no-such-driver", true, false},
                    SoundCase{"muted_with_device", "dummy", true, false}),
    [](const testing::TestParamInfo<SoundCase>& info) { return info.param.name; });

// ALSA on a machine without a sound card tells its troubles at length on standard error;
// the user sees them only with --verbose, and the one-line notice either way.
TEST(TerminalSoundVerbose, OnlyVerboseLetsTheSoundLibraryTalk) {
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has sound devices";
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "--verbose" : "quiet");
    const TempDir dir("tmux-sound-verbose");
    Tmux tmux;
    BreakOffScene6(tmux, dir, "TERM=xterm-256color SDL_AUDIODRIVER=alsa",
                   verbose ? std::vector<std::string>{"--verbose"} : std::vector<std::string>{});
    const std::string err = ReadFile(dir / "err");
    EXPECT_EQ(err.find("ALSA lib ") != std::string::npos, verbose) << err;
    EXPECT_NE(err.find("kelvorantix-demo: no sound device ("), std::string::npos) << err;
  }
}

// The notice comes once the terminal is back: written to the terminal itself, it stays on
// the main screen for the user to read.
TEST(TerminalSoundNotice, ToldOnTheRestoredScreen) {
  const TempDir dir("tmux-sound-notice");
  Tmux tmux;
  BreakOffScene6(tmux, dir, "TERM=xterm-256color SDL_AUDIODRIVER=no-such-driver", {}, true);
  EXPECT_EQ(tmux.Command("display -p -t kx '#{alternate_on}'"), "0\n");
  const std::string text = tmux.Text();
  EXPECT_NE(text.find("kelvorantix-demo: no sound device ("), std::string::npos) << text;
  EXPECT_NE(text.find("running silent"), std::string::npos) << text;
}

// Frozen with Ctrl+S and let go again with a sound device open: the run goes on, the
// resuming key reaching no one and the next key reaching the program.
TEST(TerminalSoundNotice, PauseWithADeviceResumes) {
  const TempDir dir("tmux-sound-pause");
  Tmux tmux;
  tmux.Start(dir, 80, 25, "TERM=xterm-256color SDL_AUDIODRIVER=dummy",
             {"--frontend", "terminal", "--scene", "6", "--trace", dir / "trace", "--trace-ops",
              "PollKey"});
  ASSERT_TRUE(
      WaitFor([&] { return tmux.Text().find("Demo of this SUBroutine.") != std::string::npos; }));
  PolledKeys polled(dir / "trace");
  const std::size_t before = polled().size();
  tmux.Keys("C-s");
  ASSERT_TRUE(WaitFor([&] { return tmux.Title().find("(paused)") != std::string::npos; }));
  tmux.Keys("x");
  ASSERT_TRUE(WaitFor([&] { return tmux.Title().find("(paused)") == std::string::npos; }));
  tmux.Keys("y");
  ASSERT_TRUE(WaitFor([&] { return polled().size() > before; }, 10));
  const std::vector<std::string> keys = polled();
  EXPECT_EQ(
      std::vector<std::string>(keys.begin() + static_cast<std::ptrdiff_t>(before), keys.end()),
      std::vector<std::string>{"y"});
  tmux.Keys("C-c");
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "after").empty(); }, 20));
  EXPECT_EQ(std::stoi(ReadFile(dir / "exit")), 130);
  EXPECT_EQ(ReadFile(dir / "err"), "kelvorantix-demo: broken off with Ctrl+C\n");
}

}  // namespace
}  // namespace kx
