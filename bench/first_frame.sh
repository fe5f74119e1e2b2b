#!/usr/bin/env bash
# Seconds from a clean clone of this repository (its packages installed) to the first frame
# of `bash scripts/demo` in a terminal: the clone, the build of the program alone, start-up.
#   bench/first_frame.sh [columns rows]
# The first frame is there once the pane shows the emulated screen on the alternate screen.
set -euo pipefail
cd "$(dirname "$0")/.."
columns=${1:-100} rows=${2:-45}
work=$(mktemp -d)
socket=kx-first-$$
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
start=$(date +%s.%N)
git clone -q . "$work/clone"
tmux -L "$socket" -f /dev/null new-session -d -x "$columns" -y "$rows" \
  "cd $work/clone && TERM=xterm-256color bash scripts/demo --frontend terminal --mute; sleep 60"
until [ "$(tmux -L "$socket" display -p '#{alternate_on}')" = 1 ] &&
  tmux -L "$socket" capture-pane -p | grep -q '[^ ]'; do
  sleep 0.1
done
end=$(date +%s.%N)
echo "first frame $(awk "BEGIN { printf \"%.1f\", $end - $start }") s after the clone began (load $(cut -d' ' -f1 /proc/loadavg), $(nproc) cores)"
