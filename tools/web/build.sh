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
FILES=(index.html page.js packages.js manifest.webmanifest icon.png icon-512.png tessarine.js tessarine.wasm
       tessarine-start.data tessarine-later.data tessarine-music.data)
for f in "${FILES[@]}"; do
    cp "$BUILD/$f" "$OUT/$f"
done
# The page shows the program's download on its bar from its size, as a compressing server does not tell it.
printf 'self.TESSARINE_WASM_SIZE = %d;\n' "$(stat -c %s "$OUT/tessarine.wasm")" >> "$OUT/packages.js"
# The offline copy's version: every file of the game, so any change makes a new one.
version=$(cd "$OUT" && cat "${FILES[@]}" | sha256sum | cut -c1-16)
printf 'self.TESSARINE_VERSION = "%s";\n' "$version" >> "$OUT/packages.js"
sed "s/__TESSARINE_VERSION__/$version/" "$BUILD/sw.js" > "$OUT/sw.js"

# Precompressed copies beside the files, for servers that can send them as they are (see web/README.md).
# Pictures, sounds and music are compressed already, so those parts gain little but are sent the same way.
for f in index.html page.js packages.js sw.js manifest.webmanifest tessarine.js tessarine.wasm \
         tessarine-start.data tessarine-later.data tessarine-music.data; do
    gzip -9 -n -k -f "$OUT/$f"
    # A copy that saves nothing would only cost the server a look-up.
    if (( $(stat -c %s "$OUT/$f.gz") * 100 > $(stat -c %s "$OUT/$f") * 97 )); then rm "$OUT/$f.gz"; fi
done

size() { stat -c %s "$1"; }
sent() { if [[ -f "$1.gz" ]]; then size "$1.gz"; else size "$1"; fi; }
kib() { echo $(( ($1 + 512) / 1024 )); }
first=0
for f in index.html page.js packages.js tessarine.js tessarine.wasm tessarine-start.data; do first=$(( first + $(sent "$OUT/$f") )); done
all=$first
for f in tessarine-later.data tessarine-music.data; do all=$(( all + $(sent "$OUT/$f") )); done
log "web/out ready, version $version: $(kib "$first") KiB sent before the first frame, $(kib "$all") KiB in all (compressed where it helps; wasm $(kib "$(sent "$OUT/tessarine.wasm")") KiB, start $(kib "$(sent "$OUT/tessarine-start.data")") KiB, later $(kib "$(sent "$OUT/tessarine-later.data")") KiB, music $(kib "$(sent "$OUT/tessarine-music.data")") KiB)"
