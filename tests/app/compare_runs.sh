#!/usr/bin/env bash
# Two builds of the demonstration must play the whole autoplay alike: the same dumps, traces
# and recordings, at several machine speeds and across midnight.
#
#   compare_runs.sh record BINARY DIR   plays every run with BINARY, its outputs into DIR
#   compare_runs.sh check DIR_A DIR_B   compares two such folders; exit 1 on any difference
#
# A dump's JSON, a trace, a WAV and a GIF must be byte for byte the same; a dump's picture
# pixel for pixel (its encoding may differ). The full trace of the fastest machine would run
# to hundreds of millions of lines, so that machine is traced without its clock readings and
# key polls, which is also a run with a tracer that wants only some operations; at "max" the
# free screen work makes even that tens of gigabytes, so it is not traced.
set -euo pipefail

readonly -a kRuns=(at s100 xt max midnight)

run_options() {
  case "$1" in
    at) echo "--clock 12:00:00" ;;
    s100) echo "--clock 12:00:00 --speed 100" ;;
    xt) echo "--clock 12:00:00 --speed xt" ;;
    max) echo "--clock 12:00:00 --speed max" ;;
    midnight) echo "--clock 23:59:58" ;;
  esac
}

# Every operation but the busy-wait reads.
readonly kQuietOps="SetScreenMode,SetTextSize,SetColors,ClearScreen,LocateCursor,PutText,PutLine,\
CursorRow,CursorColumn,ScreenCharAt,WaitSeconds,PlayTone,SeedRandom,RandomUnit,ScreenColumns,\
ScreenRows,PeekVideo,PokeVideo,CallVideoBios,DrawLine,DrawBox,FillBox,DrawCircle,FloodFill,\
DrawTurtle,SetPaletteEntry,ResetPalette,RomFontRow"

play() {
  local binary=$1 out=$2 name=$3 status=0
  shift 3
  timeout 600 "$binary" --frontend headless --autoplay "$@" >"$out/$name.out" 2>&1 || status=$?
  echo "$status" >"$out/$name.status"
}

record() {
  local binary=$1 dir=$2 name
  for name in "${kRuns[@]}"; do
    local out="$dir/$name"
    rm -rf "$out"
    mkdir -p "$out"
    # shellcheck disable=SC2046
    set -- $(run_options "$name")
    play "$binary" "$out" dumps "$@" --dump "$out/dumps" --dump-aspect native
    if [[ $name != max ]]; then
      play "$binary" "$out" quiet "$@" --trace "$out/quiet.trace" --trace-ops "$kQuietOps" \
        --dump "$out/quiet-dumps" --dump-aspect native
    fi
    if [[ $name != s100 && $name != max ]]; then
      play "$binary" "$out" traced "$@" --trace "$out/full.trace"
    fi
    play "$binary" "$out" recorded "$@" --record "$out/x.wav" --record "$out/x.gif"
  done
}

same_picture() {
  cmp -s "$1" "$2" && return 0
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [[ $differing == 0 ]]
}

check() {
  local a=$1 b=$2 failed=0 file
  local listed_a listed_b
  listed_a=$(cd "$a" && find . -type f | sort)
  listed_b=$(cd "$b" && find . -type f | sort)
  if [[ $listed_a != "$listed_b" ]]; then
    echo "different files:"
    diff <(echo "$listed_a") <(echo "$listed_b") || true
    return 1
  fi
  while read -r file; do
    case "$file" in
      *.png) same_picture "$a/$file" "$b/$file" || { echo "picture differs: $file"; failed=1; } ;;
      *) cmp -s "$a/$file" "$b/$file" || { echo "differs: $file"; failed=1; } ;;
    esac
  done <<<"$listed_a"
  local count
  count=$(echo "$listed_a" | wc -l)
  [[ $failed == 0 ]] && echo "all $count files alike"
  return "$failed"
}

case "${1:-}" in
  record) record "$2" "$3" ;;
  check) check "$2" "$3" ;;
  *)
    echo "usage: compare_runs.sh record BINARY DIR | check DIR_A DIR_B" >&2
    exit 2
    ;;
esac
