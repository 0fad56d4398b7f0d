#!/usr/bin/env bash
# Serves the browser build (web/out) on this machine for trying it in a browser.
#
# Usage: tools/web/serve.sh [PORT] [ADDRESS]     defaults: 8080 127.0.0.1
# To try it on a phone in the same network, give the machine's address as ADDRESS.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[[ -f "$ROOT/web/out/index.html" ]] || { echo "no web/out yet: run tools/web/build.sh" >&2; exit 1; }
PORT="${1:-8080}"
ADDR="${2:-127.0.0.1}"
echo "Tessarine on http://$ADDR:$PORT/  (Ctrl-C stops)"
exec python3 -m http.server "$PORT" --bind "$ADDR" --directory "$ROOT/web/out"
