#!/usr/bin/env bash
# Builds the web page and measures its budgets in headless Chromium (bench/web.mjs): the
# site's size gzipped and not, its WebAssembly file, the first picture, the work per frame,
# the share of a core waiting for a key (bench/web_idle.mjs); and what the player's switch
# (Asyncify) costs in speed and size. The README's web figures are these.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/machine.sh
bash scripts/web >/dev/null
kx_machine
export NODE_PATH=/usr/share/nodejs
if [ ! -d web/node_modules/playwright-core ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
timeout 300 node bench/web.mjs build-web/site
# The page's share of a core on a still screen waiting for a key.
timeout 300 node bench/web_idle.mjs build-web/site 20
# The player's switch's cost in speed: the whole autoplay headless under Node, straight without
# Asyncify, and stepped a frame at a time on the player built as the page is.
cmake -S web -B build-web -DKX_BENCH=ON >/dev/null
cmake --build build-web --target autoplay_bench_plain autoplay_bench_player >/dev/null
for variant in plain player; do
  wasm=$(stat -c %s "build-web/autoplay_bench_$variant.wasm")
  mode=
  [ "$variant" = player ] && mode=stepped
  echo "autoplay under Node, $variant (its WebAssembly $(awk -v b="$wasm" 'BEGIN { printf "%.1f", b / 1024 }') KB):"
  timeout 300 node "build-web/autoplay_bench_$variant.js" at $mode | sed 's/^/  /'
done
