// Delay: a wait by the time-of-day clock, read in a tight loop.
#include <cmath>

#include "effects/conventions.h"

namespace kx {

namespace {

constexpr double kDay = 86400.0;
// The longest wait: one reading short of a day, so that the wait past midnight has a target
// below its start and ends.
constexpr double kLongestWait = 86399.99;

void WaitPastMidnight(Console& con, float start, float target) {
  for (;;) {
    if (con.ClockSeconds() >= start) continue;  // midnight has not passed yet
    if (con.ClockSeconds() > target) return;
  }
}

// A finish between the day's last reading and 86400 is never exceeded by a reading of the
// same day, so the wait also ends when the clock passes midnight.
void WaitUntil(Console& con, float start, double finish) {
  for (;;) {
    const float now = con.ClockSeconds();
    if (now > finish || now < start) return;
  }
}

// Tells the console what ends the wait for as long as the wait lasts, so that its host may
// sleep through it.
class ClockWaitNotice {
 public:
  ClockWaitNotice(Console& con, double above, int days) : con_(con) {
    con_.BeginClockWait(above, days);
  }
  ~ClockWaitNotice() { con_.EndClockWait(); }
  ClockWaitNotice(const ClockWaitNotice&) = delete;
  ClockWaitNotice& operator=(const ClockWaitNotice&) = delete;

 private:
  Console& con_;
};

}  // namespace

void Delay(Console& con, float& Seconds) {
  if (Seconds == 0.0f || std::isnan(Seconds)) return;
  const double seconds = std::fmin(double{Seconds}, kLongestWait);
  const float start = con.ClockSeconds();
  const double finish = double{start} + seconds;
  if (finish > kDay) {
    const auto target = static_cast<float>(finish - kDay);
    const ClockWaitNotice notice(con, target, 1);
    WaitPastMidnight(con, start, target);
  } else {
    const ClockWaitNotice notice(con, finish, 0);
    WaitUntil(con, start, finish);
  }
}

}  // namespace kx
