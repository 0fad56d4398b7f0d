#!/usr/bin/env bash
# Installs emscripten and builds SDL2 and its companion libraries for the web, cached outside the clone.
#
# Usage: tools/web/build-deps.sh          (as root; safe to re-run, finished steps are skipped)
# Cache: ${TESSARINE_WEB_CACHE:-$HOME/.cache/tessarine-web}
#   src/<package>/      unpacked Debian source packages
#   build/<library>/    emscripten build trees
#   prefix/             installed static libraries, headers and CMake package files
#   stamps/             one file per finished step
set -euo pipefail

CACHE="${TESSARINE_WEB_CACHE:-$HOME/.cache/tessarine-web}"
PREFIX="$CACHE/prefix"
STAMPS="$CACHE/stamps"
export NODE_PATH=/usr/share/nodejs
export DEBIAN_FRONTEND=noninteractive

log() { printf '[web-deps] %s\n' "$*"; }

# Bump when the build flags below change, so cached libraries are rebuilt.
RECIPE_VERSION=2

mkdir -p "$CACHE/src" "$CACHE/build" "$PREFIX" "$STAMPS"

stamp_ok() { [[ -f "$STAMPS/$1" && "$(cat "$STAMPS/$1")" == "$2" ]]; }
stamp_set() { printf '%s' "$2" > "$STAMPS/$1"; }

as_root() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

apt_updated=0
apt_update_once() {
    if [[ $apt_updated -eq 0 ]]; then
        as_root apt-get update -q
        apt_updated=1
    fi
}

# --- toolchain -------------------------------------------------------------------------------
need_pkgs=()
for p in emscripten cmake ninja-build dpkg-dev python3; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need_pkgs+=("$p")
done
if ((${#need_pkgs[@]})); then
    log "installing ${need_pkgs[*]}"
    apt_update_once
    as_root apt-get install -y -q --no-install-recommends "${need_pkgs[@]}"
fi
command -v emcmake >/dev/null || { echo "emcmake not found after installing emscripten" >&2; exit 1; }

# --- deb-src entries for the Debian suites already configured ---------------------------------
SRC_LIST=/etc/apt/sources.list.d/tessarine-deb-src.sources
enable_deb_src() {
    # Mirrors every Debian "deb" entry (deb822 or one-line) as a "deb-src" stanza in one file.
    python3 - "$1" <<'EOF'
import glob, re, sys

out_path = sys.argv[1]
entries = []   # (uris, suites, components, signed_by)

def is_debian(uri):
    return re.search(r'/debian(-security)?/?$', uri) is not None

def one_line(path):
    for raw in open(path, encoding='utf-8', errors='replace'):
        line = raw.split('#', 1)[0].strip()
        m = re.match(r'^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)$', line)
        if not m:
            continue
        opts, uri, suite, comps = m.groups()
        signed = ''
        if opts:
            s = re.search(r'signed-by=(\S+?)[\s\]]', opts + ' ')
            signed = s.group(1) if s else ''
        if is_debian(uri):
            entries.append(([uri], [suite], comps.split() or ['main'], signed))

def deb822(path):
    text = open(path, encoding='utf-8', errors='replace').read()
    for block in re.split(r'\n\s*\n', text):
        fields = {}
        for line in block.splitlines():
            if line.startswith('#') or ':' not in line or line[0].isspace():
                continue
            k, v = line.split(':', 1)
            fields[k.strip().lower()] = v.strip()
        if 'deb' not in fields.get('types', '').split():
            continue
        if fields.get('enabled', 'yes').lower() == 'no':
            continue
        uris = [u for u in fields.get('uris', '').split() if is_debian(u)]
        if not uris:
            continue
        entries.append((uris, fields.get('suites', '').split(),
                        fields.get('components', 'main').split(), fields.get('signed-by', '')))

for p in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    try:
        one_line(p)
    except OSError:
        pass
for p in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    if not p.endswith('/tessarine-deb-src.sources'):
        deb822(p)

if not entries:
    sys.exit('no Debian "deb" entries found in the apt sources')

stanzas = []
for uris, suites, comps, signed in entries:
    s = ['Types: deb-src', 'URIs: ' + ' '.join(uris), 'Suites: ' + ' '.join(suites),
         'Components: ' + ' '.join(comps)]
    if signed:
        s.append('Signed-By: ' + signed)
    stanzas.append('\n'.join(s))
with open(out_path, 'w') as f:
    f.write('# Source entries for building the web libraries (written by tools/web/build-deps.sh)\n')
    f.write('\n\n'.join(stanzas) + '\n')
EOF
}

if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
    if [[ ! -f $SRC_LIST ]]; then
        log "enabling deb-src entries in $SRC_LIST"
        enable_deb_src "$CACHE/deb-src.sources"
        as_root install -m 644 "$CACHE/deb-src.sources" "$SRC_LIST"
    fi
    apt_updated=0
    apt_update_once
fi

# --- Debian source packages -------------------------------------------------------------------
# fetch_source <source-package> -> sets SRC_DIR to the unpacked tree
fetch_source() {
    local pkg=$1 dir
    dir=$(find "$CACHE/src/$pkg" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n1 || true)
    if [[ -z $dir || ! -f "$STAMPS/src-$pkg" ]]; then
        log "fetching Debian source of $pkg"
        rm -rf "$CACHE/src/$pkg"
        mkdir -p "$CACHE/src/$pkg"
        (cd "$CACHE/src/$pkg" && apt-get source -q "$pkg" >/dev/null)
        dir=$(find "$CACHE/src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)
        [[ -n $dir ]] || { echo "apt-get source $pkg produced no tree" >&2; exit 1; }
        touch "$STAMPS/src-$pkg"
    fi
    SRC_DIR=$dir
}

# --- emscripten builds ------------------------------------------------------------------------
COMMON_ARGS=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_INSTALL_PREFIX="$PREFIX"
    -DCMAKE_PREFIX_PATH="$PREFIX"
    -DCMAKE_FIND_ROOT_PATH="$PREFIX"
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)

# build_lib <name> <source-package> <cmake args...>
build_lib() {
    local name=$1 pkg=$2
    shift 2
    fetch_source "$pkg"
    local key
    key="recipe=$RECIPE_VERSION src=$(basename "$SRC_DIR") args=$*"
    if stamp_ok "lib-$name" "$key"; then
        log "$name: cached"
        return
    fi
    log "$name: configuring $(basename "$SRC_DIR")"
    local bdir="$CACHE/build/$name"
    rm -rf "$bdir"
    local t0=$SECONDS
    emcmake cmake -S "$SRC_DIR" -B "$bdir" "${COMMON_ARGS[@]}" "$@" > "$CACHE/build/$name.configure.log" 2>&1 \
        || { tail -n 40 "$CACHE/build/$name.configure.log" >&2; exit 1; }
    log "$name: building"
    cmake --build "$bdir" > "$CACHE/build/$name.build.log" 2>&1 \
        || { tail -n 40 "$CACHE/build/$name.build.log" >&2; exit 1; }
    cmake --install "$bdir" > "$CACHE/build/$name.install.log" 2>&1 \
        || { tail -n 40 "$CACHE/build/$name.install.log" >&2; exit 1; }
    if declare -F "fixup_$name" >/dev/null; then "fixup_$name"; fi
    stamp_set "lib-$name" "$key"
    log "$name: done in $((SECONDS - t0)) s"
}

build_lib SDL2 libsdl2 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF

build_lib freetype freetype \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

build_lib SDL2_ttf libsdl2-ttf \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# The game's sounds and music are Ogg Vorbis and its pictures PNG: every other decoder would only
# make the program the browser fetches before the first frame bigger.
build_lib SDL2_mixer libsdl2-mixer \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON

# The installed package file asks for libpng and libjpeg even when stb_image decodes both.
fixup_SDL2_image() {
    sed -i -E 's/^if\(SDL2IMAGE_(JPG|PNG) AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_\1 AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
        "$PREFIX/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
}
build_lib SDL2_image libsdl2-image \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF

log "web libraries ready in $PREFIX"
