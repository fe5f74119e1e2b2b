// Runs the real kelvorantix-demo binary on a pseudo-terminal of its own, so that a test can
// play the terminal: read what the program writes, answer its questions and type keys.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::test {

class PtyProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the demo with the arguments on a terminal of columns x rows with TERM set.
  // Everything the test waits for is bounded by `limit` from now. With error_pipe the
  // program's standard error is a pipe the test holds both ends of.
  PtyProcess(const std::vector<std::string>& args, int columns, int rows, bool error_pipe = false,
             std::chrono::seconds limit = std::chrono::seconds(20))
      : deadline_(Clock::now() + limit) {
    if (error_pipe && ::pipe(errors_) != 0) return;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (errors_[1] >= 0) ::dup2(errors_[1], STDERR_FILENO);
      ::setenv("TERM", "xterm-256color", 1);
      ::unsetenv("DISPLAY");
      std::vector<char*> argv;
      std::string binary = KX_DEMO_BINARY;
      argv.push_back(binary.data());
      std::vector<std::string> copies = args;
      for (std::string& arg : copies) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
  }
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;
  ~PtyProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
    for (const int fd : errors_) {
      if (fd >= 0) ::close(fd);
    }
  }

  // Fills the error pipe to the brim, so that the program's next write to standard error
  // waits until the test drains it.
  void FillErrorPipe() {
    const int capacity = ::fcntl(errors_[1], F_GETPIPE_SZ);
    const std::string filler(static_cast<std::size_t>(capacity), '.');
    std::string_view left = filler;
    while (!left.empty()) {
      const ssize_t n = ::write(errors_[1], left.data(), left.size());
      if (n <= 0) return;
      left.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  // Reads what is in the error pipe now, without waiting.
  std::string DrainErrorPipe() {
    std::string text;
    char buffer[4096];
    for (;;) {
      pollfd fd{errors_[0], POLLIN, 0};
      if (::poll(&fd, 1, 0) <= 0) break;
      const ssize_t n = ::read(errors_[0], buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }
  // Everything the program has written so far.
  const std::string& output() const { return output_; }

  // Reads until the output holds `text` after position `from`; false at the time limit or
  // when the program's side of the terminal closed first.
  bool WaitForOutput(std::string_view text, std::size_t from = 0) {
    while (output_.find(text, from) == std::string::npos) {
      if (!ReadSome(RemainingMs())) return false;
    }
    return true;
  }

  // Waits until the terminal turns break keys into signals and echoes what is typed again,
  // that is until the program has given it back; false at the time limit.
  bool WaitForCookedModes() {
    constexpr tcflag_t kCooked = ISIG | ECHO;
    for (;;) {
      termios modes{};
      if (::tcgetattr(master_, &modes) == 0 && (modes.c_lflag & kCooked) == kCooked) return true;
      if (RemainingMs() == 0) return false;
      if (!ReadSome(std::min(RemainingMs(), 5))) ::poll(nullptr, 0, 5);
    }
  }

  void Write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Waits for the process to end, reading its output meanwhile; each time nothing came for
  // `every_ms`, writes `nudge` (when not empty). Returns the exit code, or -1 when it was
  // ended by a signal or is still running at the time limit (then it is killed).
  int WaitForExit(std::string_view nudge = {}, int every_ms = 5) {
    while (!status_) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        while (ReadSome(0)) {
        }  // what it wrote last
        break;
      }
      if (RemainingMs() == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        status_ = status;
        return -1;
      }
      const bool more = ReadSome(nudge.empty() ? std::min(RemainingMs(), 50) : every_ms);
      if (!more && !nudge.empty()) Write(nudge);
    }
    return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
  }
  // The signal that ended the process, or 0.
  int signal() const { return status_ && WIFSIGNALED(*status_) ? WTERMSIG(*status_) : 0; }

 private:
  int RemainingMs() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

  bool ReadSome(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  Clock::time_point deadline_;
  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
  std::optional<int> status_;
  int errors_[2] = {-1, -1};
};

}  // namespace kx::test
