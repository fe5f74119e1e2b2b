#include "live/stop_signals.h"

#include <signal.h>

#include <array>
#include <csignal>
#include <mutex>

#include "console/console.h"
#include "console/exit_code.h"

namespace kx {

namespace {

constexpr std::array<int, 4> kStopSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A signal handler can reach nothing but file-scope state; this holds only the request and
// what to put back, never machine state.
struct Installed {
  std::mutex mutex;
  int guards = 0;
  std::array<struct sigaction, kStopSignals.size()> previous{};
};
Installed g_installed;
volatile std::sig_atomic_t g_requested = 0;

void OnStopSignal(int signal) {
  if (g_requested == 0) g_requested = signal;
}

void InstallAll() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // Restarted calls: a signal must not make a write of a trace line or a dump fail half way.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    ::sigaction(kStopSignals[i], &action, &g_installed.previous[i]);
  }
}

void RestoreAll() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    ::sigaction(kStopSignals[i], &g_installed.previous[i], nullptr);
  }
}

}  // namespace

StopSignals::StopSignals() {
  const std::lock_guard lock(g_installed.mutex);
  if (g_installed.guards++ > 0) return;
  g_requested = 0;
  InstallAll();
}

StopSignals::~StopSignals() {
  const std::lock_guard lock(g_installed.mutex);
  if (--g_installed.guards > 0) return;
  RestoreAll();
  g_requested = 0;
}

int StopSignals::Requested() {
  return g_requested;
}

std::string StopSignals::Describe(int signal) {
  switch (signal) {
    case SIGINT:
      return "stopped by SIGINT";
    case SIGTERM:
      return "stopped by SIGTERM";
    case SIGHUP:
      return "stopped by SIGHUP";
    case SIGQUIT:
      return "stopped by SIGQUIT";
    default:
      return "stopped by signal " + std::to_string(signal);
  }
}

void StopIfSignalled() {
  if (const int signal = StopSignals::Requested()) {
    throw StopRun{ExitCode::kBreak, StopSignals::Describe(signal)};
  }
}

}  // namespace kx
