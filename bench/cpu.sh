#!/usr/bin/env bash
# Share of one core the demo uses over a stretch of wall-clock time, in a real window under
# Xvfb or in a real terminal under tmux.
#   bench/cpu.sh window|terminal DELAY SECONDS [demo options...]
# waits DELAY seconds after start, then reads the process's CPU time over SECONDS. It measures
# and ends only what it started: its own Xvfb on a display number Xvfb finds free, its own
# tmux server on a socket of its own, and the demo it started there.
set -euo pipefail
cd "$(dirname "$0")/.."
host=$1 delay=$2 span=$3
shift 3
demo=(./build/kelvorantix-demo --frontend "$host" --mute --clock 12:00:00 "$@")
work=$(mktemp -d)
tmux_=(tmux -S "$work/tmux")
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
cleanup() {
  if [ -n "${pid:-}" ]; then kill "$pid" 2>/dev/null || true; fi
  if [ -n "${xvfb:-}" ]; then kill "$xvfb" 2>/dev/null || true; fi
  if [ -S "$work/tmux" ]; then "${tmux_[@]}" kill-server 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Waits up to 10 s for a command to succeed.
wait_for() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  echo "bench/cpu.sh: gave up waiting for: $*" >&2
  return 1
}
if [ "$host" = window ]; then
  # Xvfb takes the first free display number and writes it once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  wait_for grep -q '[0-9]' "$work/display"
  DISPLAY=:$(tr -d '\n' <"$work/display") "${demo[@]}" >/dev/null 2>&1 &
  pid=$!
else
  # exec: the pane's own process is the demo, not a shell around it.
  "${tmux_[@]}" new-session -d -s cpu -x 100 -y 45 "exec $(printf '%q ' "${demo[@]}")"
  pid=$("${tmux_[@]}" display-message -p -t cpu '#{pane_pid}')
  wait_for grep -q kelvorantix-demo "/proc/$pid/cmdline"
fi
sleep "$delay"
start=$(ticks "$pid")
sleep "$span"
end=$(ticks "$pid")
hz=$(getconf CLK_TCK)
awk -v t=$((end - start)) -v hz="$hz" -v s="$span" 'BEGIN { printf "%.1f %% of one core\n", 100 * t / hz / s }'
