#!/usr/bin/env bash
# Runs the whole autoplay demonstration headless and prints the emulated duration, the host
# time and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BENCH=ON -DKX_TESTS=OFF >/dev/null
cmake --build build-bench --target autoplay_bench >/dev/null
./build-bench/bench/autoplay_bench
