#!/usr/bin/env bash
# Bytes the terminal front end writes per second during the scene 1 Marquee, against what the
# changed cells alone need.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BENCH=ON -DKX_TESTS=OFF >/dev/null
cmake --build build-bench --target terminal_bytes_bench >/dev/null
./build-bench/bench/terminal_bytes_bench "${1:-30}"
