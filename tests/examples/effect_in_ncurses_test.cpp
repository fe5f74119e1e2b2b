// The ncurses example in a tmux pane: the program's own loop shows the Marquee, a key ends
// it, q cancels it, and ncurses gives the terminal back either way.
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"
#include "support/shell.h"

namespace kx {
namespace {

using test::ReadFile;
using test::ShellOutput;
using test::ShellQuote;
using test::TempDir;
using test::WaitFor;

struct NcursesWayOut {
  const char* name;
  const char* keys;
  int exit_code;
};

void PrintTo(const NcursesWayOut& c, std::ostream* out) {
  *out << c.name;
}

class EffectInNcurses : public testing::TestWithParam<NcursesWayOut> {};

TEST_P(EffectInNcurses, StepsTheMarqueeFromItsOwnLoop) {
#ifndef KX_EFFECT_IN_NCURSES
  GTEST_SKIP() << "built without ncurses";
#else
  const TempDir dir("ncurses-example");
  // The process id in the socket name gives each run a tmux server of its own, and /dev/null as
  // configuration keeps the user's settings out.
  const std::string tmux = "tmux -L kx-ncurses-" + std::to_string(::getpid()) + " -f /dev/null ";
  // The exit code goes to a file because the example runs inside the pane, out of the test's
  // direct reach. The closing sleep keeps the pane alive, so tmux can still be asked about its
  // screen after the example has ended.
  const std::string script = "env TERM=xterm-256color LANG=C.UTF-8 timeout --foreground -k 2 60 " +
                             ShellQuote(KX_EFFECT_IN_NCURSES) + " 2>" + (dir / "err") +
                             "; echo $? >" + (dir / "exit") + "; sleep 60";
  ShellOutput(tmux + "new-session -d -x 80 -y 25 -s kx " + ShellQuote("sh -c " + ShellQuote(script)));
  // The destructor ends the server on every way out of the test, including a failed ASSERT, which
  // returns early. Declared after dir, it runs before the folder is removed.
  struct Server {
    std::string tmux;
    ~Server() { ShellOutput(tmux + "kill-server"); }
  } server{tmux};
  const auto pane = [&] { return ShellOutput(tmux + "capture-pane -p -t kx"); };
  ASSERT_TRUE(WaitFor([&] { return pane().find("press any key") != std::string::npos; }))
      << pane() << ReadFile(dir / "err");
  EXPECT_NE(pane().find("Kelvorantix Effects"), std::string::npos);
  EXPECT_NE(pane().find("*   *   *"), std::string::npos) << pane();  // the lights
  ShellOutput(tmux + "send-keys -t kx " + GetParam().keys);
  // The shell creates the file before echo fills it, so the wait is for content, not existence.
  ASSERT_TRUE(WaitFor([&] { return !ReadFile(dir / "exit").empty(); }, 30)) << pane();
  EXPECT_EQ(std::stoi(ReadFile(dir / "exit")), GetParam().exit_code) << ReadFile(dir / "err");
  EXPECT_EQ(ShellOutput(tmux + "display -p -t kx '#{alternate_on}'"), "0\n");
#endif
}

INSTANTIATE_TEST_SUITE_P(WaysOut, EffectInNcurses,
                         testing::Values(NcursesWayOut{"AnyKey", "x", 0}, NcursesWayOut{"Quit", "q", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx
