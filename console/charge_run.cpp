#include "console/charge_run.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kx {

namespace {

constexpr int64_t kExactLimit = int64_t{1} << 53;  // doubles hold every whole number below
// Charges summed at once in whole numbers: few enough that the sum stays below 2^63.
constexpr int64_t kChunk = 512;

// A binary fixed point in which adding a charge to the fraction is exact: the charge and
// every fraction are whole numbers of 1/one, and a sum of the two stays below 2^53 of them.
// Then the double sums make no rounding, and a run of charges is plain whole-number sums.
struct FixedPoint {
  int shift = 0;
  int64_t charge = 0;  // the charge in 1/one
};

std::optional<FixedPoint> ExactFixedPoint(double units) {
  // Below 2^53 of them the charge itself must lie, which no point finer than this allows.
  const int finest = std::clamp(52 - std::ilogb(units), 0, 62);
  for (int shift = finest; shift >= 0; --shift) {
    const double scaled = std::ldexp(units, shift);
    if (scaled >= static_cast<double>(kExactLimit)) continue;
    const auto charge = static_cast<int64_t>(scaled);
    if (charge + (int64_t{1} << shift) > kExactLimit) continue;
    // The finest such point; a charge with bits below it has none coarser either.
    if (static_cast<double>(charge) != scaled) return std::nullopt;
    return FixedPoint{shift, charge};
  }
  return std::nullopt;
}

// The fraction in the fixed point, when it lies on it.
std::optional<int64_t> OnPoint(const FixedPoint& point, double debt) {
  const double scaled = std::ldexp(debt, point.shift);
  const auto whole = static_cast<int64_t>(scaled);
  if (static_cast<double>(whole) != scaled) return std::nullopt;
  return whole;
}

// The rest of the run in the fixed point, a chunk of charges at a time.
void FitExactly(const FixedPoint& point, int64_t fraction, double& debt, int64_t room,
                int64_t most, ChargeRun& run) {
  const int shift = point.shift;
  const int64_t below = (int64_t{1} << shift) - 1;
  while (run.count < most) {
    const int64_t step = std::min(most - run.count, kChunk);
    const int64_t end = fraction + step * point.charge;
    const int64_t whole = end >> shift;
    if (run.units + whole <= room) {
      run.units += whole;
      run.count += step;
      fraction = end & below;
      continue;
    }
    // The room ends inside this chunk: the most charges whose sum stays below the whole
    // unit past the room.
    const int64_t limit = (room - run.units + 1) << shift;
    const int64_t fit = (limit - fraction - 1) / point.charge;
    const int64_t stop = fraction + fit * point.charge;
    run.units += stop >> shift;
    run.count += fit;
    fraction = stop & below;
    break;
  }
  debt = std::ldexp(static_cast<double>(fraction), -shift);
}

}  // namespace

ChargeRun FitCharges(double units, double& debt, int64_t room, int64_t most) {
  ChargeRun run;
  if (!(units > 0) || room < 0) return run;
  const std::optional<FixedPoint> point = ExactFixedPoint(units);
  while (run.count < most) {
    if (point) {
      if (const std::optional<int64_t> fraction = OnPoint(*point, debt)) {
        FitExactly(*point, *fraction, debt, room, most, run);
        return run;
      }
    }
    // One charge as the console makes it; a fraction off the fixed point comes onto it
    // within a charge or two, as the sums round to it.
    double next = debt + units;
    const double whole = std::floor(next);
    if (run.units + static_cast<int64_t>(whole) > room) break;
    next -= whole;
    debt = next;
    run.units += static_cast<int64_t>(whole);
    ++run.count;
  }
  return run;
}

}  // namespace kx
