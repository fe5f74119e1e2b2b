// The terminal view in a program of its own, without the demonstration around it: the
// Marquee example in a tmux pane, ended each way a user ends it.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/process.h"
#include "support/shell.h"

namespace kx {
namespace {

using test::ReadFile;
using test::ShellOutput;
using test::ShellQuote;
using test::TempDir;
using test::WaitFor;

// A tmux server of its own running the example in an 80 x 25 pane; the pane's shell records
// the terminal's modes before and after, the exit code and the example's process id.
class Pane {
 public:
  explicit Pane(const TempDir& dir)
      : dir_(dir), socket_("kx-example-" + std::to_string(::getpid())) {
    const std::string script =
        "stty -g >" + (dir / "before") + "; env TERM=xterm-256color SDL_AUDIODRIVER=dummy " +
        "timeout --foreground -k 2 60 " + ShellQuote(KX_MARQUEE_IN_TERMINAL) + " </dev/tty 2>" +
        (dir / "err") + " & echo $! >" + (dir / "pid") + "; wait $!; echo $? >" + (dir / "exit") +
        "; stty -g >" + (dir / "after") + "; sleep 60";
    Command("new-session -d -x 80 -y 25 -s kx " + ShellQuote("sh -c " + ShellQuote(script)));
    Command("set-option -g status off");
  }
  ~Pane() { Command("kill-server"); }
  std::string Command(const std::string& args) const {
    return ShellOutput("tmux -L " + socket_ + " -f /dev/null " + args);
  }
  std::string Text() const { return Command("capture-pane -p -t kx"); }
  // The example itself: the pane's job is the timeout guard, the example its child.
  int Pid() const { return std::stoi(ShellOutput("pgrep -P " + ReadFile(dir_ / "pid"))); }

 private:
  const TempDir& dir_;
  std::string socket_;
};

struct WayOut {
  const char* name;
  const char* keys;  // typed, "" for none
  int signal;        // sent, 0 for none
  int exit_code;
};

void PrintTo(const WayOut& c, std::ostream* out) {
  *out << c.name;
}

class MarqueeInTerminal : public testing::TestWithParam<WayOut> {};

// The banner runs until a key (exit code 0), Ctrl+C or a stop signal (130); each way the
// terminal is given back as it was found.
TEST_P(MarqueeInTerminal, RunsUntilAKeyAndGivesTheTerminalBack) {
  const WayOut c = GetParam();
  const TempDir dir("marquee-example");
  Pane pane(dir);
  ASSERT_TRUE(WaitFor([&] { return pane.Text().find("press any key") != std::string::npos; }))
      << pane.Text() << ReadFile(dir / "err");
  EXPECT_NE(pane.Text().find("Kelvorantix Effects"), std::string::npos);
  if (*c.keys != '\0') pane.Command(std::string("send-keys -t kx ") + c.keys);
  if (c.signal != 0) ::kill(pane.Pid(), c.signal);
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "after").empty(); }, 30));
  EXPECT_EQ(std::stoi(ReadFile(dir / "exit")), c.exit_code);
  EXPECT_EQ(ReadFile(dir / "before"), ReadFile(dir / "after"));
  EXPECT_EQ(pane.Command("display -p -t kx '#{alternate_on} #{cursor_flag}'"), "0 1\n");
}

INSTANTIATE_TEST_SUITE_P(WaysOut, MarqueeInTerminal,
                         testing::Values(WayOut{"key", "x", 0, 0}, WayOut{"ctrl_c", "C-c", 0, 130},
                                         WayOut{"sigterm", "", SIGTERM, 130}),
                         [](const testing::TestParamInfo<WayOut>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kx
