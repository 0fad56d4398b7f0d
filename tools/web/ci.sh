#!/usr/bin/env bash
# Readies a CI machine for the browser test: Debian's chromium, playwright-core, the web libraries and build.
#
# Usage: tools/web/ci.sh      (as root, or with sudo; non-interactive; safe to re-run)
# Afterwards the test command's web_e2e test runs instead of skipping.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export DEBIAN_FRONTEND=noninteractive

log() { printf '[web-ci] %s\n' "$*"; }
as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

t0=$SECONDS
"$ROOT/tools/web/build-deps.sh"

if ! command -v chromium >/dev/null; then
    log "installing chromium"
    as_root apt-get update -q
    as_root apt-get install -y -q chromium
fi
chromium --version 2>/dev/null | head -n1 || true

if ! command -v npm >/dev/null; then
    log "installing npm"
    as_root apt-get install -y -q npm
fi
log "installing playwright-core"
(cd "$ROOT/tests/web" && npm ci --no-audit --no-fund --loglevel=error)

"$ROOT/tools/web/build.sh"
log "ready in $((SECONDS - t0)) s"
