// Shell commands and waits for the tests that drive real terminals: tmux panes and the
// programs in them.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace kx::test {

// What a shell command writes on standard output (its standard error dropped), the command
// ended after `seconds`.
inline std::string ShellOutput(const std::string& command, int seconds = 10) {
  std::string out;
  const std::string bounded = "timeout " + std::to_string(seconds) + " " + command + " 2>/dev/null";
  FILE* pipe = ::popen(bounded.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// Waits up to `seconds` for a condition, looking every 100 ms; returns its last answer.
template <class F>
bool WaitFor(F done, double seconds = 20) {
  const auto until = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(seconds));
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return done();
}

}  // namespace kx::test
