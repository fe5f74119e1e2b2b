#!/usr/bin/env bash
# Live sound through a real sound server: the window under Xvfb, or the terminal under tmux,
# plays the autoplay demonstration into a PulseAudio null sink, which parec records, while the
# run records its own speaker with --record .wav. Prints the share of one core the demo and the
# server take over SECONDS after DELAY, their context switches a second, and what
# sound_gaps_bench finds comparing the two recordings: any gap, loss or shift of the sound.
#   bench/sound.sh [window|terminal [DELAY [SECONDS [LOAD]]]]   (defaults window 5 60 0)
#   bench/sound.sh sync [SECONDS [LOAD]]                         (defaults 20 0)
# sync: how far the sound is from the picture in a window (av_sync_bench), instead.
# LOAD busy loops of its own run beside it, for a loaded machine. It starts, measures and
# ends only its own children: its own PulseAudio on a socket in its own folder, its own Xvfb
# on a display number Xvfb finds free or its own tmux server on a socket of its own, the demo
# and parec. Exit code 3 when the sound had a gap. With KX_NO_BUILD=1 it takes build-bench as it is, for several runs side by side.
# With KX_SOUND_BARE=1 the run has neither parec nor its own recording beside it, which cost
# the server and the program a share of their own: the figures are then the program's and the
# server's alone, and nothing is compared.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/machine.sh
source scripts/packages.sh
kx_install_missing "${KX_BENCH_PACKAGES[@]}"
host=${1:-window} delay=${2:-5} span=${3:-60} load=${4:-0}
if [ "$host" = sync ]; then span=${2:-20} load=${3:-0}; fi
[ -n "${KX_NO_BUILD:-}" ] || cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_BENCH=ON -DKX_TESTS=OFF >/dev/null
[ -n "${KX_NO_BUILD:-}" ] || cmake --build build-bench --target kelvorantix-demo sound_gaps_bench av_sync_bench >/dev/null
work=$(mktemp -d)
children=()
cleanup() {
  local pid
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -S "$work/tmux" ]; then "${tmux_[@]}" kill-server 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 130" INT TERM HUP
# Waits up to 10 s for a command to succeed.
wait_for() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  echo "bench/sound.sh: gave up waiting for: $*" >&2
  return 1
}
tmux_=(tmux -S "$work/tmux")
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() {  # every thread's voluntary and forced switches
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# The server: no session, no autospawn, one null sink at the speaker's own rate.
mkdir -p "$work/runtime" "$work/state"
export PULSE_RUNTIME_PATH=$work/runtime PULSE_STATE_PATH=$work/state
export PULSE_SERVER=unix:$work/pulse.socket
printf 'autospawn = no\n' >"$work/client.conf"
export PULSE_CLIENTCONFIG=$work/client.conf
cat >"$work/server.pa" <<EOF
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/pulse.socket
load-module module-null-sink sink_name=bench rate=48000 channels=2
set-default-sink bench
EOF
pulseaudio -n -F "$work/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --log-target=file:"$work/pulse.log" &
pulse=$!
children+=("$pulse")
wait_for pactl info >/dev/null 2>&1

for _ in $(seq "$load"); do
  bash -c 'while :; do :; done' &
  children+=($!)
done

# Xvfb takes the first free display number and writes it once it accepts clients.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
  children+=($!)
  wait_for grep -q '[0-9]' "$work/display"
  export DISPLAY=:$(tr -d '\n' <"$work/display")
}

if [ "$host" = sync ]; then
  start_xvfb
  kx_machine
  SDL_AUDIODRIVER=pulseaudio ./build-bench/bench/av_sync_bench "$span" bench.monitor
  exit
fi

bare=${KX_SOUND_BARE:-}
demo=(./build-bench/kelvorantix-demo --frontend "$host" --autoplay --clock 12:00:00)
if [ -z "$bare" ]; then
  parec -d bench.monitor --raw --rate=48000 --channels=1 --format=s16le --latency-msec=200 \
    >"$work/played.raw" &
  parec=$!
  children+=("$parec")
  wait_for test -s "$work/played.raw"
  demo+=(--record "$work/run.wav")
fi
if [ "$host" = window ]; then
  start_xvfb
  SDL_AUDIODRIVER=pulseaudio "${demo[@]}" --scale 1 >"$work/demo.log" 2>&1 &
  demo=$!
  children+=("$demo")
else
  # exec: the pane's own process is the demo, not a shell around it. The server's
  # environment goes in by hand, since tmux gives a pane its own.
  "${tmux_[@]}" new-session -d -s sound -x 100 -y 45 \
    "exec env PULSE_SERVER=$PULSE_SERVER PULSE_CLIENTCONFIG=$PULSE_CLIENTCONFIG \
      SDL_AUDIODRIVER=pulseaudio $(printf '%q ' "${demo[@]}")"
  demo=$("${tmux_[@]}" display-message -p -t sound '#{pane_pid}')
  wait_for grep -q kelvorantix-demo "/proc/$demo/cmdline"
fi

kx_machine
sleep "$delay"
start_demo=$(ticks "$demo") start_pulse=$(ticks "$pulse")
switched=$(($(switches "$demo") + $(switches "$pulse")))
sleep "$span"
end_demo=$(ticks "$demo") end_pulse=$(ticks "$pulse")
switched=$(($(switches "$demo") + $(switches "$pulse") - switched))
# SIGTERM ends the recording where it is, whole; the server's recording goes on a moment
# longer, so that the last sound the run made has been played.
kill -TERM "$demo"
if [ "$host" = window ]; then wait "$demo" || true; else wait_for test ! -e "/proc/$demo"; fi
[ -n "$bare" ] || { sleep 1; kill -INT "$parec"; wait "$parec" || true; }
hz=$(getconf CLK_TCK)
awk -v d=$((end_demo - start_demo)) -v p=$((end_pulse - start_pulse)) -v hz="$hz" \
  -v s="$span" -v c="$switched" 'BEGIN {
    printf "demo %.1f %%, server %.1f %%, together %.1f %% of one core; %.0f context switches a second\n",
      100 * d / hz / s, 100 * p / hz / s, 100 * (d + p) / hz / s, c / s }'
[ -n "$bare" ] || ./build-bench/bench/sound_gaps_bench "$work/played.raw" "$work/run.wav"
