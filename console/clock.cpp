#include "console/clock.h"

#include <algorithm>
#include <cmath>

#include "console/charge_run.h"
#include "console/runtime.h"

namespace kx {

Clock::Clock(const Speed& speed, double start_clock) : speed_(speed) {
  for (std::size_t i = 0; i < single_.size(); ++i) {
    single_[i] = AtCost(static_cast<Cost>(i)) * 1.0 / speed_.factor;
  }
  const double day = std::clamp(start_clock, 0.0, 86399.99);
  start_hundredths_ = static_cast<int64_t>(std::llround(day * 100.0));
}

void Clock::RefuseTime() {
  IllegalFunctionCall("time");
}

void Clock::SkipEvenCharges(double units, int64_t until) {
  if (until <= now_) return;
  const int64_t room = until - 1 - now_;
  double debt = debt_;
  ChargeRun run = FitCharges(units, debt, room, INT64_MAX);
  if (run.count % 2 != 0) {
    debt = debt_;
    run = FitCharges(units, debt, room, run.count - 1);
  }
  debt_ = debt;
  now_ += run.units;
}

}  // namespace kx
