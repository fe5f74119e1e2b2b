#!/usr/bin/env bash
# Records the whole autoplay demonstration headless and prints, for each case, the best and
# the median wall time of the whole process over RUNS runs, the speed against the 275 s of
# emulated time, and the file's size. Usage: bench/record.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/machine.sh
runs=${1:-3}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BENCH=ON -DKX_TESTS=OFF >/dev/null
cmake --build build-bench --target kelvorantix-demo >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
demo=(./build-bench/kelvorantix-demo --frontend headless --autoplay --clock 10:00:00)

# Emulated seconds of the whole walk, from the summary of the final dump.
"${demo[@]}" --dump "$out/dump" >/dev/null
emulated=$(grep -oE '"time": ?[0-9.]+' "$out/dump/final.json" | grep -oE '[0-9.]+$')

measure() {  # name, file, extra arguments
  local name=$1 file=$2
  shift 2
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    if [ "$file" = - ]; then "${demo[@]}" >/dev/null; else "${demo[@]}" --record "$out/$file" "$@" >/dev/null; fi
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc -l)")
  done
  local sorted best median size
  sorted=$(printf '%s\n' "${times[@]}" | sort -g)
  best=$(echo "$sorted" | head -n 1)
  median=$(echo "$sorted" | sed -n "$(((runs + 1) / 2))p")
  size=$(stat -c %s "$out/$file" 2>/dev/null || echo 0)
  printf '%-28s best %6.2f s (%5.0fx)  median %6.2f s (%5.0fx)  %9d bytes\n' "$name" \
    "$best" "$(echo "$emulated / $best" | bc -l)" "$median" "$(echo "$emulated / $median" | bc -l)" "$size"
  rm -f "$out/$file"
}

kx_machine
echo "emulated: $emulated s"

measure "no recording" -
measure "WAV (sound, no frames)" a.wav
measure "cast (text, no sound)" a.cast
measure "GIF 640x480" a.gif
measure "MP4 640x480" a.mp4
measure "MP4 1280x960" a.mp4 --record-size 1280x960
measure "WebM 640x480" a.webm
