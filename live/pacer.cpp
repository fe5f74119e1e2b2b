/*
 * Turns emulated units into wall-clock deadlines measured from one anchor, a pair of a wall time
 * and the units it stands for. Waits and lag are both read against that pair, and a first or far
 * too late request moves it.
 */
#include "live/pacer.h"

#include <algorithm>

#include "console/time_units.h"

namespace kx {

void WallClockPacer::Anchor(int64_t units) {
  anchor_wall_ = Clock::now();
  anchor_units_ = units;
  anchored_ = true;
}

WallClockPacer::Clock::time_point WallClockPacer::Due(int64_t units) const {
  return anchor_wall_ +
         std::chrono::microseconds{(units - anchor_units_) * 1'000'000 / kUnitsPerSecond};
}

std::chrono::microseconds WallClockPacer::TimeUntil(int64_t units) {
  return TimeUntil(units, 0);
}

std::chrono::microseconds WallClockPacer::TimeUntil(int64_t units, int64_t still) {
  using std::chrono::microseconds;
  if (!anchored_) {
    Anchor(units);
    return microseconds{0};
  }
  const auto due = Due(units);
  const auto now = Clock::now();
  if (now >= due) {
    // With units due 400 ms ago and still due 100 ms ago, the lateness counted is 100 ms, so the
    // anchor stays.
    if (now - Due(std::max(units, still)) > kMaxLag) Anchor(units);
    return microseconds{0};
  }
  // Rounded up, so a wait of this length cannot end before the due moment.
  return std::chrono::ceil<microseconds>(due - now);
}

int WallClockPacer::MillisecondsUntil(int64_t units, int64_t still) {
  return static_cast<int>(
      std::chrono::ceil<std::chrono::milliseconds>(TimeUntil(units, still)).count());
}

std::chrono::microseconds WallClockPacer::Lag(int64_t units) const {
  if (!anchored_) return std::chrono::microseconds{0};
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - Due(units));
}

}  // namespace kx
