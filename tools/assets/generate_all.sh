#!/bin/sh
# Regenerates every Tessarine asset under data/ from code: pictures, sounds, music, icons,
# fonts and the three catalogue files.
#
# Needs these Debian packages (this script installs nothing):
#   python3 python3-cairo fonts-comfortaa fonts-dejavu-core   pictures, icons, fonts
#   sox libsox-fmt-all vorbis-tools                           sound effects, OGG encoding
#   fluidsynth fluid-soundfont-gm                             music rendering
#   pngquant                                                  smaller PNGs (optional)
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
PY=/usr/bin/python3   # Debian's python, which has the cairo module

"$PY" "$HERE/pictures.py"
if command -v pngquant >/dev/null 2>&1; then
    # flat art survives a 256-colour palette; keeps the repository small
    pngquant --force --skip-if-larger --quality 85-100 --speed 1 --ext .png "$ROOT"/data/pictures/*.png || true
fi
"$PY" "$HERE/icon.py"
"$PY" "$HERE/sounds.py"
"$PY" "$HERE/music.py"

mkdir -p "$ROOT/data/fonts"
cp /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf "$ROOT/data/fonts/"
cp /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf "$ROOT/data/fonts/"
zcat /usr/share/doc/fonts-comfortaa/OFL.txt.gz > "$ROOT/data/fonts/OFL.txt"

"$PY" "$HERE/catalogue.py" "$ROOT"
echo "assets regenerated; review with: $PY $HERE/contact_sheet.py /tmp/contact_sheet.png"
