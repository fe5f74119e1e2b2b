// The emulated clock: the present moment, the next display frame, the time of each kind of
// work at the machine's speed, and the time owed below a whole unit. The console moves it on
// and tells its host at each frame the clock passes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "cost_model.h"
#include "time_units.h"

namespace kx {

// What the time-of-day clock reads at that many hundredths of a second since midnight: the
// seconds since midnight, as a single-precision number.
float ClockReading(int64_t hundredths);

class Clock {
 public:
  // start_clock: the time of day at start-up, in seconds since midnight.
  Clock(const Speed& speed, double start_clock);

  int64_t now() const { return now_; }
  int64_t next_frame() const { return next_frame_; }
  const Speed& speed() const { return speed_; }
  // The time of day in hundredths of a second since midnight, as the clock shows it now: the
  // start time moved on by whole ticks, as the time of day kept from the timer's tick count.
  int64_t DayHundredths() const { return HundredthsSinceStartDay() % kHundredthsPerDay; }
  // The moment of the first tick from the present one on at which the clock reads above
  // `above` in the day `days` days after today (0: today, 1: tomorrow). When no reading of
  // that day is above, the day's end: the midnight at which the reading starts again from 0.
  int64_t FirstTickAbove(double above, int days) const;

  // The time of count units of a kind of work at this speed.
  double Units(Cost cost, int64_t count) const {
    const double units = count == 1 ? single_[static_cast<std::size_t>(cost)]
                                    : AtCost(cost) * static_cast<double>(count) / speed_.factor;
    // No single operation of the modelled machine takes an hour; anything more (a speed
    // factor near zero, or not a number) would stop the clock or overflow it.
    if (!(units >= 0 && units <= kLongestCharge)) RefuseTime();
    return units;
  }
  // Adds the time of some work to what is owed; returns whether a whole unit is owed. On a
  // fast machine most work owes less than a unit and leaves the clock where it is.
  bool Owe(double units) {
    debt_ += units;
    return debt_ >= 1.0;
  }
  // Takes the whole units owed off the debt; the caller moves the clock on by them.
  int64_t TakeWholeUnits() {
    // The debt is never negative, so its whole part is the truncation.
    const auto whole = static_cast<int64_t>(debt_);
    debt_ -= static_cast<double>(whole);
    return whole;
  }
  // Moves the clock on to when, inside the present frame.
  void MoveTo(int64_t when) { now_ = when; }
  // Moves the clock to the start of the next frame.
  void EnterNextFrame() {
    now_ = next_frame_;
    next_frame_ += kUnitsPerFrame;
  }
  // Takes, all at once and exactly as one by one, an even number of charges of units each,
  // as many as end before until. Even, so that a loop that reads in two places goes on from
  // the same place as read by read.
  void SkipEvenCharges(double units, int64_t until);

 private:
  static constexpr double kLongestCharge = 3600.0 * kUnitsPerSecond;
  static constexpr int64_t kHundredthsPerDay = 8'640'000;
  [[noreturn]] static void RefuseTime();
  // The hundredths since the midnight before start-up that the tick count has reached: the
  // time of day over as many midnights as have passed.
  int64_t HundredthsSinceStartDay() const {
    return start_hundredths_ + now_ / kUnitsPerTick * 1000 / 182;
  }

  Speed speed_;
  int64_t start_hundredths_ = 0;
  int64_t now_ = 0;
  int64_t next_frame_ = kUnitsPerFrame;
  double debt_ = 0;
  // The time of one unit of each kind of work at this speed, worked out once.
  std::array<double, static_cast<std::size_t>(Cost::kCount)> single_{};
};

}  // namespace kx
