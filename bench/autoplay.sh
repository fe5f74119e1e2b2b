#!/usr/bin/env bash
# Runs the whole autoplay demonstration headless and prints the emulated duration, the host
# time and their ratio: at the AT's speed, and at the fastest factor (100), where the clock
# waits make a hundred times as many readings. Arguments name other speeds.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/machine.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BENCH=ON -DKX_TESTS=OFF >/dev/null
cmake --build build-bench --target autoplay_bench >/dev/null
kx_machine
speeds=("$@")
[[ ${#speeds[@]} -gt 0 ]] || speeds=(at 100)
for speed in "${speeds[@]}"; do
  ./build-bench/bench/autoplay_bench "$speed"
  echo
done
