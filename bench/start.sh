#!/usr/bin/env bash
# What a run costs before it does anything, and what it holds: for --help, kelvorantix-fx
# --list, the whole autoplay demonstration headless and the same recorded to a GIF, the median
# wall time of the whole process (in milliseconds, over RUNS runs after one not counted), its
# median peak resident set (/usr/bin/time), and the shared objects it loaded (LD_DEBUG=files:
# libraries and modules).
#   bench/start.sh [RUNS]    (default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/machine.sh
runs=${1:-9}
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BENCH=ON -DKX_TESTS=OFF >/dev/null
cmake --build build-bench --target kelvorantix-demo kelvorantix-fx >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
demo=./build-bench/kelvorantix-demo
fx=./build-bench/kelvorantix-fx
headless=(--frontend headless --autoplay --clock 10:00:00)

# Prints "US KB" of the command: the microseconds of one run, timed by the shell itself so
# that no other program's start-up is counted, and the peak resident set of another.
once() {
  local start end
  start=${EPOCHREALTIME/./}
  "$@" >/dev/null 2>&1 || true
  end=${EPOCHREALTIME/./}
  /usr/bin/time -f %M -o "$out/kb" "$@" >/dev/null 2>&1 || true
  echo "$((end - start)) $(cat "$out/kb")"
}
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }
# The shared objects the command's processes loaded, their names one line.
loaded() {
  rm -rf "$out/ld" && mkdir "$out/ld"
  LD_DEBUG=files LD_DEBUG_OUTPUT="$out/ld/ld" "$@" >/dev/null 2>&1 || true
  cat "$out/ld"/ld.* | sed -n 's/.*file=\([^ ]*\) \[.*/\1/p' | xargs -n1 basename | sort -u
}
measure() {  # NAME COMMAND...
  local name=$1
  shift
  once "$@" >/dev/null
  : >"$out/runs"
  for _ in $(seq "$runs"); do once "$@" >>"$out/runs"; done
  local us kb objects
  us=$(cut -d' ' -f1 "$out/runs" | median)
  kb=$(cut -d' ' -f2 "$out/runs" | median)
  objects=$(loaded "$@")
  printf '%-18s %8.1f ms %7.1f MB  %2d shared objects: %s\n' "$name" "$(echo "$us / 1000" | bc -l)" \
    "$(echo "$kb / 1024" | bc -l)" "$(wc -l <<<"$objects")" "$(tr '\n' ' ' <<<"$objects")"
}

kx_machine
echo "median of $runs runs of the whole process; peak resident set"
measure "--help" "$demo" --help
measure "fx --list" "$fx" --list
measure "headless autoplay" "$demo" "${headless[@]}"
measure "autoplay to GIF" "$demo" "${headless[@]}" --record "$out/a.gif"
