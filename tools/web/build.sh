#!/usr/bin/env bash
# Builds the browser version of the game into build-web/ and copies the playable page to web/out/.
#
# Usage: tools/web/build.sh        then serve web/out/ over HTTP, e.g. tools/web/serve.sh
# Needs the web libraries from tools/web/build-deps.sh (run first when missing).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD="${TESSARINE_WEB_BUILD:-$ROOT/build-web}"
OUT="$ROOT/web/out"
CACHE="${TESSARINE_WEB_CACHE:-$HOME/.cache/tessarine-web}"
export NODE_PATH=/usr/share/nodejs

log() { printf '[web-build] %s\n' "$*"; }

if [[ ! -f "$CACHE/prefix/lib/cmake/SDL2_mixer/SDL2_mixerConfig.cmake" ]] || ! command -v emcmake >/dev/null; then
    log "web libraries missing: running tools/web/build-deps.sh"
    "$ROOT/tools/web/build-deps.sh"
fi

mkdir -p "$BUILD"
printf '*\n' > "$BUILD/.gitignore"
if [[ ! -f "$BUILD/build.ninja" ]]; then
    log "configuring $BUILD"
    emcmake cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release > "$BUILD/configure.log" 2>&1 \
        || { tail -n 40 "$BUILD/configure.log" >&2; exit 1; }
fi
log "building"
cmake --build "$BUILD" --target tessarine tessarine_web_files

rm -rf "$OUT"
mkdir -p "$OUT"
for f in index.html page.js manifest.webmanifest icon.png tessarine.js tessarine.wasm tessarine.data tessarine.data.js; do
    cp "$BUILD/$f" "$OUT/$f"
done

gz() { gzip -9 -c "$@" | wc -c; }
raw=$(cat "$OUT"/tessarine.{wasm,js,data,data.js} | wc -c)
packed=$(( $(gz "$OUT/tessarine.wasm") + $(gz "$OUT/tessarine.js") + $(gz "$OUT/tessarine.data") + $(gz "$OUT/tessarine.data.js") ))
log "web/out ready: $((raw / 1024)) KiB, $((packed / 1024)) KiB gzipped (wasm $(( $(gz "$OUT/tessarine.wasm") / 1024 )) KiB, data $(( $(gz "$OUT/tessarine.data") / 1024 )) KiB)"
