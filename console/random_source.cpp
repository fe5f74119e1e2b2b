#include "console/random_source.h"

#include "console/portable.h"

namespace kx {

namespace {

uint64_t SplitMix(uint64_t& state) {
  state += 0x9E3779B97F4A7C15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

// Every bit of the seed counts, so seeds that differ in the last place of a double differ.
void RandomSource::Seed(double seed) {
  state_ = BitCast<uint64_t>(seed) ^ 0x6A09E667F3BCC908ull;
  SplitMix(state_);
}

float RandomSource::NextUnit() {
  const uint64_t bits = SplitMix(state_) >> 40;
  return static_cast<float>(bits) * (1.0f / 16777216.0f);
}

}  // namespace kx
