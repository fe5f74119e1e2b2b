// The machine's random source: one generator per console, so that a seed replays the same
// numbers on any machine.
#pragma once

#include <cstdint>

namespace kx {

class RandomSource {
 public:
  void Seed(double seed);
  // The next number from 0 up to 1, in steps of 2^-24 so that single precision holds it whole.
  float NextUnit();

 private:
  uint64_t state_ = 0;
};

}  // namespace kx
