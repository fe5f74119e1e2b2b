// Keeps a live view's emulated time in step with the wall clock: a frame is never shown
// before its moment, and a view that has fallen far behind lets the lost time go instead of
// racing to catch up.
#pragma once

#include <chrono>
#include <cstdint>

namespace kx {

class WallClockPacer {
 public:
  using Clock = std::chrono::steady_clock;
  // Behind the wall clock by more than this, the pacing starts afresh from now.
  static constexpr std::chrono::microseconds kMaxLag{250'000};

  // Emulated time `units` is the wall clock's now.
  void Anchor(int64_t units);
  // How long until emulated time `units` is due: zero when it is due or late. Late by more
  // than kMaxLag, or asked for the first time without an anchor (a view attached to a
  // machine that has already run a while), the pacing is anchored at `units`.
  std::chrono::microseconds TimeUntil(int64_t units);
  // The same, where the moments up to `still` were a sleep of the view's, with nothing to
  // change before it: being late for them is no lag, and only lateness past `still` starts
  // the pacing afresh.
  std::chrono::microseconds TimeUntil(int64_t units, int64_t still);
  // The same, in whole milliseconds rounded up, for waits that take milliseconds.
  int MillisecondsUntil(int64_t units, int64_t still = 0);
  // How far emulated time `units` is behind the wall clock (negative: ahead of it); zero
  // before the first anchor.
  std::chrono::microseconds Lag(int64_t units) const;

 private:
  Clock::time_point Due(int64_t units) const;

  Clock::time_point anchor_wall_;
  int64_t anchor_units_ = 0;
  bool anchored_ = false;
};

}  // namespace kx
