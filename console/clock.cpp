/*
 * Turns hundredths of a second into clock readings and finds when a program polling the clock
 * would see a given one. The position is now_ in whole units plus the fraction debt_ carried
 * between charges, and both must move together.
 */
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
  // The upper bound rounds to 8639999, the last hundredth of the day.
  const double day = std::clamp(start_clock, 0.0, 86399.99);
  start_hundredths_ = static_cast<int64_t>(std::llround(day * 100.0));
}

float ClockReading(int64_t hundredths) {
  const int64_t whole = hundredths / 100;
  const int64_t hours = whole / 3600;
  const int64_t minutes = whole / 60 % 60;
  const int64_t secs = whole % 60;
  const double value = static_cast<double>((hours * 60 + minutes) * 60 + secs) +
                       static_cast<double>(hundredths % 100) / 100.0;
  return static_cast<float>(value);
}

int64_t Clock::FirstTickAbove(double above, int days) const {
  // Readings only grow through a day, so the first hundredth that reads above is found by
  // halving; kHundredthsPerDay stands for none.
  int64_t low = 0;
  int64_t high = kHundredthsPerDay;
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    // Compared as the rounded float a program would read, not as exact hundredths.
    if (double{ClockReading(middle)} > above) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  const int64_t reached = HundredthsSinceStartDay();
  const int64_t target = (reached / kHundredthsPerDay + days) * kHundredthsPerDay + low;
  if (target <= reached) return now_;
  // The first tick whose count of hundredths, ticks * 1000 / 182 rounded down, reaches the
  // target's.
  const int64_t ticks = ((target - start_hundredths_) * 182 + 999) / 1000;
  return ticks * kUnitsPerTick;
}

void Clock::RefuseTime() {
  IllegalFunctionCall("time");
}

void Clock::SkipEvenCharges(double units, int64_t until) {
  if (until <= now_) return;
  // Leaves the clock at least one unit short of `until`.
  const int64_t room = until - 1 - now_;
  double debt = debt_;
  ChargeRun run = FitCharges(units, debt, room, INT64_MAX);
  if (run.count % 2 != 0) {
    // The first fit already changed `debt`, so the shorter, even run starts again from the stored
    // fraction.
    debt = debt_;
    run = FitCharges(units, debt, room, run.count - 1);
  }
  debt_ = debt;
  now_ += run.units;
}

}  // namespace kx
