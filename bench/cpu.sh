#!/usr/bin/env bash
# Share of one core the demo uses over a stretch of wall-clock time, in a real window under
# Xvfb or in a real terminal under tmux.
#   bench/cpu.sh window|terminal DELAY SECONDS [demo options...]
# waits DELAY seconds after start, then reads the process's CPU time over SECONDS.
set -euo pipefail
cd "$(dirname "$0")/.."
host=$1 delay=$2 span=$3
shift 3
demo=(./build/kelvorantix-demo --frontend "$host" --mute --clock 12:00:00 "$@")
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
cleanup() { kill "${pid:-}" "${xvfb:-}" 2>/dev/null || true; tmux -L kx-cpu kill-server 2>/dev/null || true; }
trap cleanup EXIT
if [ "$host" = window ]; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  DISPLAY=$display "${demo[@]}" >/dev/null 2>&1 &
  pid=$!
else
  tmux -L kx-cpu new-session -d -x 100 -y 45 "${demo[*]}"
  sleep 1
  pid=$(pgrep -n -f "kelvorantix-demo --frontend terminal")
fi
sleep "$delay"
start=$(ticks "$pid")
sleep "$span"
end=$(ticks "$pid")
hz=$(getconf CLK_TCK)
awk -v t=$((end - start)) -v hz="$hz" -v s="$span" 'BEGIN { printf "%.1f %% of one core\n", 100 * t / hz / s }'
