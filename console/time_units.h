// Emulated time runs on a 1.82 MHz reference clock, so that the PC timer tick (1/18.2 s)
// and the display frame (1/70 s) are both whole numbers of units.
#pragma once

#include <cstdint>

namespace kx {

inline constexpr int64_t kUnitsPerSecond = 1'820'000;
inline constexpr int64_t kUnitsPerTick = 100'000;
inline constexpr int64_t kUnitsPerFrame = 26'000;
inline constexpr int64_t kTicksPerDay = 1'572'480;  // 86400 s at 18.2 ticks a second
inline constexpr int kFramesPerSecond = 70;

inline constexpr int64_t UnitsFromSeconds(double seconds) {
  return static_cast<int64_t>(seconds * static_cast<double>(kUnitsPerSecond));
}

}  // namespace kx
