#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/charge_run.h"
#include "console/cost_model.h"

namespace kx {
namespace {

constexpr int64_t kAll = std::numeric_limits<int64_t>::max();

// The charges one at a time, each as the console makes a single one.
ChargeRun OneByOne(double units, double& debt, int64_t room, int64_t most) {
  ChargeRun run;
  while (run.count < most) {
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

double ReadUnits(double factor) {
  return AtCost(Cost::kClock) * 1.0 / factor;
}

// Reads at every speed a machine can run at, and charges whose sums round in double
// precision (a last bit set in the binade below a power of two, or just above one).
TEST(FitCharges, LeavesTheClockAndItsFractionAsOneChargeAfterAnother) {
  const double units_table[] = {ReadUnits(0.01),   ReadUnits(0.25), ReadUnits(1),
                                ReadUnits(3),      ReadUnits(7.5),  ReadUnits(50),
                                ReadUnits(72.8),   ReadUnits(99.9), ReadUnits(100),
                                1 + 0x1p-52,       63.9,            0.75 + 0x1p-53,
                                AtCost(Cost::kPixel)};
  const double debts[] = {0, 0.5, 0.25 + 0x1p-50, 1e-300, std::nextafter(1.0, 0.0), 0.364 * 7 - 2};
  const int64_t rooms[] = {0, 1, 72, 26'000, 100'000};
  const int64_t mosts[] = {kAll, 1, 7, 1001};
  for (const double units : units_table) {
    for (const double start : debts) {
      for (const int64_t room : rooms) {
        for (const int64_t most : mosts) {
          double fast_debt = start;
          double slow_debt = start;
          const ChargeRun fast = FitCharges(units, fast_debt, room, most);
          const ChargeRun slow = OneByOne(units, slow_debt, room, most);
          const auto where = ::testing::Message() << "units " << units << " debt " << start
                                                  << " room " << room << " most " << most;
          ASSERT_EQ(fast.count, slow.count) << where;
          ASSERT_EQ(fast.units, slow.units) << where;
          ASSERT_EQ(fast_debt, slow_debt) << where;
        }
      }
    }
  }
}

TEST(FitCharges, TakesNothingWithoutRoomOrWithAFreeCharge) {
  double debt = 0.5;
  EXPECT_EQ(FitCharges(72.8, debt, -1, kAll).count, 0);
  EXPECT_EQ(FitCharges(0, debt, 100, kAll).count, 0);
  EXPECT_EQ(FitCharges(72.8, debt, 100, 0).count, 0);
  EXPECT_EQ(debt, 0.5);
}

// A run far longer than a frame, as a wait on a fast machine makes between two ticks.
TEST(FitCharges, ALongRunEndsJustShortOfItsRoom) {
  double debt = 0;
  const ChargeRun run = FitCharges(ReadUnits(100), debt, 99'999, kAll);
  EXPECT_EQ(run.units, 99'999);
  EXPECT_GT(debt + ReadUnits(100), 1.0);  // one more would pass the room
  double slow_debt = 0;
  const ChargeRun slow = OneByOne(ReadUnits(100), slow_debt, 99'999, kAll);
  EXPECT_EQ(run.count, slow.count);
  EXPECT_EQ(debt, slow_debt);
}

}  // namespace
}  // namespace kx
