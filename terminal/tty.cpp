#include "terminal/tty.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace kx {

namespace {

// What the signal handlers need to undo our set-up. A handler can reach nothing else, so
// this lives at file scope; it holds terminal modes, not machine state.
struct SavedTerminal {
  termios modes{};
  termios raw{};
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  // What gives the screen back: the alternate screen left, or, inline, the cursor below the
  // rows drawn in, whatever they show staying there.
  char leave[128] = {};
  std::size_t leave_length = 0;
};
SavedTerminal g_saved;

// The window title goes on the terminal's title stack first and comes off it last, so the
// title we set never outlives us where the terminal keeps such a stack.
constexpr char kEnter[] = "\x1b[22;0t\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
constexpr char kLeave[] = "\x1b[?2026l\x1b[0m\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l\x1b[23;0t";

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t kFatalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

// What the program had before the terminal was taken, put back when it is given back: its own
// handlers for the signals we catch, and its own alternate signal stack.
struct SavedHandlers {
  struct sigaction fatal[kFatalCount] = {};
  struct sigaction resize = {};
  stack_t stack = {};
};
SavedHandlers g_handlers;

// Async-signal-safe: write only.
void WriteAll(const char* p, std::size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: write and tcsetattr only.
void RestoreNow() {
  if (!g_saved.active) return;
  g_saved.active = 0;
  WriteAll(g_saved.leave, g_saved.leave_length);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved.modes);
}

// Restores the terminal, then lets the crash do what it would have done.
void OnEndingSignal(int signal) {
  const int saved_errno = errno;
  RestoreNow();
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  ::sigaction(signal, &plain, nullptr);
  errno = saved_errno;
  ::raise(signal);
}

void OnResize(int) {
  g_saved.resized = 1;
}

void Install(int signal, void (*handler)(int), int flags, struct sigaction* before) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, before);
}

void InstallHandlers() {
  // A stack of its own, so that even a stack overflow gets the terminal back.
  static char alternate_stack[64 * 1024];
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  ::sigaltstack(&stack, &g_handlers.stack);
  for (std::size_t i = 0; i < kFatalCount; ++i) {
    Install(kFatalSignals[i], OnEndingSignal, SA_ONSTACK | SA_NODEFER, &g_handlers.fatal[i]);
  }
  // No SA_RESTART: a resize wakes the wait for keys.
  Install(SIGWINCH, OnResize, 0, &g_handlers.resize);
}

void RemoveHandlers() {
  for (std::size_t i = 0; i < kFatalCount; ++i) {
    ::sigaction(kFatalSignals[i], &g_handlers.fatal[i], nullptr);
  }
  ::sigaction(SIGWINCH, &g_handlers.resize, nullptr);
  // The program's own stack again, or none where it had none (SS_DISABLE, as it was read).
  ::sigaltstack(&g_handlers.stack, nullptr);
}

// Inline: the rows from the cursor's line down are blanked (scrolling the screen up where
// they run past its bottom) and their first cell saved as the place everything is drawn from.
std::string InlineEnter(int rows) {
  std::string enter = "\x1b[?25l\x1b[?7l\x1b[0m\r";
  for (int row = 0; row < rows; ++row) enter += row + 1 < rows ? "\x1b[2K\n" : "\x1b[2K";
  if (rows > 1) enter += "\x1b[" + std::to_string(rows - 1) + "A";
  return enter +
         "\x1b"
         "7";
}

std::string InlineLeave(int rows) {
  std::string leave =
      "\x1b[?2026l\x1b[0m\x1b"
      "8";
  if (rows > 1) leave += "\x1b[" + std::to_string(rows - 1) + "B";
  return leave + "\r\n\x1b[?7h\x1b[?25h";
}

void SetLeave(const std::string& leave) {
  const std::size_t length = std::min(leave.size(), sizeof g_saved.leave);
  std::memcpy(g_saved.leave, leave.data(), length);
  g_saved.leave_length = length;
}

}  // namespace

int64_t MonotonicUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t MonotonicMs() {
  return MonotonicUs() / 1000;
}

std::string TerminalTty::Enter() const {
  return inline_rows_ > 0 ? InlineEnter(inline_rows_) : kEnter;
}

bool TerminalTty::Open(std::string* error, int inline_rows) {
  if (open_) return true;
  inline_rows_ = inline_rows;
  SetLeave(inline_rows > 0 ? InlineLeave(inline_rows) : kLeave);
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) != 0) {
    if (error) *error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  g_saved.modes = modes;
  termios raw = modes;
  // Every key as it comes: no echo, no line editing, no signals from Ctrl+C, no flow
  // control eating Ctrl+S, no output translation.
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | INLCR | IGNCR);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  g_saved.raw = raw;
  g_saved.resized = 0;
  InstallHandlers();
  g_saved.active = 1;
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    g_saved.active = 0;
    RemoveHandlers();
    if (error) *error = std::string("cannot set the terminal's modes: ") + std::strerror(errno);
    return false;
  }
  open_ = true;
  Write(Enter());
  return true;
}

void TerminalTty::Close() {
  if (!open_) return;
  open_ = false;
  RestoreNow();
  RemoveHandlers();
}

void TerminalTty::Suspend() {
  if (!open_) return;
  RestoreNow();
  // The whole job stops, as it would on Ctrl+Z in cooked mode, so the shell takes the
  // terminal back and its fg continues us. The stop happens before kill returns.
  ::kill(0, SIGTSTP);
  // Continued: the shell may have changed the modes meanwhile; those are the ones to restore.
  termios modes{};
  if (::tcgetattr(STDIN_FILENO, &modes) == 0) g_saved.modes = modes;
  g_saved.active = 1;
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved.raw);
  Write(Enter());
  g_saved.resized = 1;  // the size may have changed and everything must be drawn again
}

TermSize TerminalTty::Size() const {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
    return TermSize{80, 25};
  }
  return TermSize{ws.ws_col, ws.ws_row};
}

std::pair<int, int> TerminalTty::CellPixels() const {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
    return {0, 0};
  }
  return {ws.ws_xpixel / ws.ws_col, ws.ws_ypixel / ws.ws_row};
}

bool TerminalTty::TakeResized() {
  if (!g_saved.resized) return false;
  g_saved.resized = 0;
  return true;
}

void TerminalTty::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;  // the terminal has gone; nothing more to show
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool TerminalTty::Read(int timeout_ms, std::string& bytes) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (::poll(&fd, 1, timeout_ms) <= 0) return false;
  if ((fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (fd.revents & POLLIN) == 0) {
    hung_up_ = true;
    return false;
  }
  char buffer[512];
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  if (n == 0) hung_up_ = true;
  if (n <= 0) return false;
  bytes.append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace kx
