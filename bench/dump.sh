#!/usr/bin/env bash
# What the dumps cost: the whole autoplay demonstration headless, plain and with its dumps at
# each aspect, in alternating runs; the median wall time of the whole process of each, its
# ratio to the plain run, and the size of the dumps' pictures.
#   bench/dump.sh [RUNS]    (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/machine.sh
runs=${1:-5}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BENCH=ON -DKX_TESTS=OFF >/dev/null
cmake --build build-bench --target kelvorantix-demo >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
demo=(./build-bench/kelvorantix-demo --frontend headless --autoplay --clock 10:00:00)
cases=(plain display native)

run() {  # case
  rm -rf "$out/dump"
  local start end
  start=$(date +%s.%N)
  case $1 in
    plain) "${demo[@]}" >/dev/null ;;
    *) "${demo[@]}" --dump "$out/dump" --dump-aspect "$1" >/dev/null ;;
  esac
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l >>"$out/$1.times"
  if [ "$1" != plain ]; then cat "$out/dump"/*.png | wc -c >"$out/$1.bytes"; fi
}
median() { sort -g "$out/$1.times" | sed -n "$(((runs + 1) / 2))p"; }

kx_machine
for _ in $(seq "$runs"); do
  for c in "${cases[@]}"; do run "$c"; done
done
plain=$(median plain)
printf '%-26s median %.3f s of %d runs\n' "no dumps" "$plain" "$runs"
for c in display native; do
  m=$(median "$c")
  printf '%-26s median %.3f s (%.1f times the plain run); pictures %d bytes\n' \
    "dumps, --dump-aspect $c" "$m" "$(echo "$m / $plain" | bc -l)" "$(cat "$out/$c.bytes")"
done
