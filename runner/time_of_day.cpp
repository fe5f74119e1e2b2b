/*
 * Turns the local clock into seconds: 01:02:03 gives 3600 + 120 + 3 = 3723.
 */
#include "runner/time_of_day.h"

#include <ctime>

namespace kx {

double LocalTimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

}  // namespace kx
