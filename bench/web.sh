#!/usr/bin/env bash
# Builds the web page and measures its budgets in headless Chromium (bench/web.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web >/dev/null
if [ ! -d web/node_modules/playwright-core ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
timeout 300 node bench/web.mjs build-web/site
