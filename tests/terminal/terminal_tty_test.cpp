// The terminal taken and given back inside a program that has signal handlers of its own.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "terminal/tty.h"

namespace kx {
namespace {

void ProgramsOwnHandler(int) {}

// Outcomes of the child, as its exit code.
enum Outcome { kAllBack = 0, kNotOpened = 10, kHandlerLost = 20, kStackLost = 40 };

// In a child on a terminal of its own: the program's handlers and alternate stack set, the
// terminal taken and given back, then each checked.
int TakeAndGiveBack(int signal) {
  struct sigaction own {};
  own.sa_handler = ProgramsOwnHandler;
  own.sa_flags = SA_RESTART;
  sigemptyset(&own.sa_mask);
  ::sigaction(signal, &own, nullptr);
  static char own_stack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = own_stack;
  stack.ss_size = sizeof own_stack;
  ::sigaltstack(&stack, nullptr);
  {
    TerminalTty tty;
    if (!tty.Open(nullptr)) return kNotOpened;
  }
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  stack_t stack_now{};
  ::sigaltstack(nullptr, &stack_now);
  int outcome = kAllBack;
  if (now.sa_handler != ProgramsOwnHandler || (now.sa_flags & SA_RESTART) == 0) {
    outcome |= kHandlerLost;
  }
  if (stack_now.ss_sp != own_stack || (stack_now.ss_flags & SS_DISABLE) != 0) {
    outcome |= kStackLost;
  }
  return outcome;
}

// The child's exit code; its output is read and dropped so that it never blocks.
int RunOnTerminal(int signal) {
  int master = -1;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) ::_exit(TakeAndGiveBack(signal));
  if (pid < 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    pollfd readable{master, POLLIN, 0};
    char drain[4096];
    if (::poll(&readable, 1, 50) > 0 && ::read(master, drain, sizeof drain) < 0) {
      ::usleep(1000);  // the child has closed its side; it is ending
    }
  }
  ::close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GivenBack : public testing::TestWithParam<int> {};

// Every handler the terminal replaced, and the alternate signal stack, are the program's own
// again once the terminal is given back.
TEST_P(GivenBack, TheProgramsOwnHandlersAndStack) {
  EXPECT_EQ(RunOnTerminal(GetParam()), kAllBack);
}

INSTANTIATE_TEST_SUITE_P(Signals, GivenBack,
                         testing::Values(SIGWINCH, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace kx
