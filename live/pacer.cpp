#include "live/pacer.h"

#include "console/time_units.h"

namespace kx {

void WallClockPacer::Anchor(int64_t units) {
  anchor_wall_ = Clock::now();
  anchor_units_ = units;
  anchored_ = true;
}

std::chrono::microseconds WallClockPacer::TimeUntil(int64_t units) {
  using std::chrono::microseconds;
  if (!anchored_) {
    Anchor(units);
    return microseconds{0};
  }
  const microseconds emulated{(units - anchor_units_) * 1'000'000 / kUnitsPerSecond};
  const auto due = anchor_wall_ + emulated;
  const auto now = Clock::now();
  if (now >= due) {
    if (now - due > kMaxLag) Anchor(units);
    return microseconds{0};
  }
  return std::chrono::ceil<microseconds>(due - now);
}

int WallClockPacer::MillisecondsUntil(int64_t units) {
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(TimeUntil(units)).count());
}

}  // namespace kx
