// A null error pointer means the caller does not want the reason: every opening that can fail
// says no without it, and nothing crashes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/machine.h"
#include "record/recording.h"
#include "terminal/view.h"
#include "window/view.h"

namespace kx {
namespace {

struct RefusedOpening {
  const char* name;
  std::function<bool()> opened;  // runs in a child with no terminal and no display
};

void PrintTo(const RefusedOpening& c, std::ostream* out) {
  *out << c.name;
}

// The child's exit code: 0 when the opening said no, 1 when it opened, else the signal.
int InChild(const std::function<bool()>& opened) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int none = ::open("/dev/null", O_RDWR);
    ::dup2(none, STDIN_FILENO);
    ::dup2(none, STDOUT_FILENO);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::_exit(opened() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class NullError : public testing::TestWithParam<RefusedOpening> {};

TEST_P(NullError, SaysNoWithoutTheReason) {
  EXPECT_EQ(InChild(GetParam().opened), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Openings, NullError,
    testing::Values(
        RefusedOpening{"terminal_view",
                       [] { return TerminalView::Open({}, nullptr) != nullptr; }},
        RefusedOpening{"window_view", [] { return WindowView::Open({}, nullptr) != nullptr; }},
        RefusedOpening{"record_options",
                       [] {
                         RecordOptions options;
                         options.files = {"run.txt"};
                         return CheckRecordOptions(options, nullptr);
                       }},
        RefusedOpening{"machine",
                       [] {
                         RunOptions options;
                         options.font8_file = "/nonexistent/font.psf";
                         Machine machine;
                         return OpenMachine(options, machine, nullptr);
                       }}),
    [](const testing::TestParamInfo<RefusedOpening>& info) { return info.param.name; });

}  // namespace
}  // namespace kx
