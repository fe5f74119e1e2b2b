#include "console/cost_model.h"

#include <array>
#include <cmath>

#include "console/portable.h"
#include "console/time_units.h"

namespace kx {

namespace {

constexpr double kUnitsPerMicrosecond = static_cast<double>(kUnitsPerSecond) / 1e6;

// Microseconds each unit of work takes on the AT, indexed by Cost.
constexpr std::array<double, static_cast<std::size_t>(Cost::kCount)> kAtMicroseconds = {
    150.0,    // kStatement
    25.0,     // kCharacter
    60.0,     // kGlyph
    2.0,      // kCellCleared
    20.0,     // kVideoByte
    100.0,    // kBiosCall
    3.0,      // kBiosCell
    0.2,      // kPixel
    3.0,      // kPlotPixel
    2.0,      // kFloodPixel
    50.0,     // kPalette
    30000.0,  // kModeSet
    40.0,     // kPoll
    40.0,     // kClock
    30.0,     // kRandom
    60.0,     // kTone
};

}  // namespace

double AtCost(Cost cost) {
  return kAtMicroseconds[static_cast<std::size_t>(cost)] * kUnitsPerMicrosecond;
}

bool IsScreenWork(Cost cost) {
  return cost < Cost::kPoll;
}

std::optional<Speed> ParseSpeed(const std::string& text) {
  if (text == "at") return Speed{1.0, false};
  if (text == "xt") return Speed{0.25, false};
  if (text == "386") return Speed{3.0, false};
  if (text == "max") return Speed{1.0, true};
  const std::optional<double> factor = ParseDecimal(text);
  if (!factor || !std::isfinite(*factor) || *factor < kSlowestFactor || *factor > kFastestFactor)
    return std::nullopt;
  return Speed{*factor, false};
}

}  // namespace kx
