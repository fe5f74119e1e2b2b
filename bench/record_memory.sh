#!/usr/bin/env bash
# The video recordings' peak memory (the whole process's peak resident set, /usr/bin/time -v)
# and file size over the whole autoplay demonstration at three sizes, and whether the file is
# the same when the program may use one core only as when it may use them all.
#   bench/record_memory.sh [SIZES...]    (default: 640x480 1280x960 3840x2880)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/machine.sh
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 1280x960 3840x2880)
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BENCH=ON -DKX_TESTS=OFF >/dev/null
cmake --build build-bench --target kelvorantix-demo >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
demo=(./build-bench/kelvorantix-demo --frontend headless --autoplay --clock 10:00:00)
# The first processor this shell may run on, for the one-core run.
one=$(taskset -cp $$ | sed 's/.*: //; s/[-,].*//')

# Prints "PEAK_MB SECONDS" of one recording: FILE, then a command prefix (may be empty).
record() {
  local file=$1 size=$2
  shift 2
  /usr/bin/time -v -o "$out/time" "$@" "${demo[@]}" --record "$out/$file" --record-size "$size" >/dev/null
  awk '/Maximum resident set size/ { kb = $NF } /Elapsed \(wall clock\)/ { t = $NF }
       END { n = split(t, p, ":"); s = p[n] + (n > 1 ? 60 * p[n - 1] : 0);
             printf "%.0f MB  %.1f s", kb / 1024, s }' "$out/time"
}

kx_machine
for kind in mp4 webm; do
  for size in "${sizes[@]}"; do
    all=$(record "all.$kind" "$size")
    single=$(record "one.$kind" "$size" taskset -c "$one")
    same=differ
    cmp -s "$out/all.$kind" "$out/one.$kind" && same="the same"
    printf '%-5s %-10s all cores: %s, one core: %s; %d bytes, %s\n' "$kind" "$size" "$all" \
      "$single" "$(stat -c %s "$out/all.$kind")" "$same"
  done
done
