#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a scratch root as dpkg would lay it
# out, checks that every installed file is in its standard place and plays level1 headless with the
# installed program, which must find the installed data by itself. The metainfo and the desktop entry
# must pass their validators without a single hint, both texts must give the number of levels shipped,
# and a plain `cmake --install` must install the program stripped, with the licence.
# Usage: tools/check_package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
id=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
trap 'echo "check_package.sh: failed at line $LINENO"' ERR

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
info=$(dpkg-deb --info "$deb")  # read whole: grep -q stopping early would break the pipe
grep -E '^ (Package|Version|Architecture|Depends|Section):' <<<"$info"
grep -q 'Depends:.*libsdl2-2.0-0' <<<"$info" || { echo "no SDL dependency"; exit 1; }

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/tessarine \
         usr/share/applications/$id.desktop \
         usr/share/metainfo/$id.metainfo.xml \
         usr/share/tessarine/data/levels/level1.txt \
         usr/share/tessarine/data/icon/tessarine.png; do
    [ -e "$root/$f" ] || { echo "missing: /$f"; exit 1; }
done
for size in 16 32 48 64 128 256 512; do
    [ -e "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || { echo "missing icon ${size}"; exit 1; }
done
[ -e "$root/usr/share/doc/tessarine/LICENSE" ] || { echo "missing: /usr/share/doc/tessarine/LICENSE"; exit 1; }
file_is_stripped() { ! readelf -S "$1" | grep -q '\.debug_'; }
file_is_stripped "$root/usr/bin/tessarine" || { echo "the packaged program carries debugging symbols"; exit 1; }

# The store metadata and the desktop entry as stores check them: every hint counts, pedantic ones too.
for tool in appstreamcli desktop-file-validate readelf; do
    command -v $tool >/dev/null || { echo "no $tool: run tools/install-deps.sh"; exit 1; }
done
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
hints=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || { echo "$hints"; exit 1; }
if grep -qE '^[EWIP]: ' <<<"$hints"; then echo "$hints"; exit 1; fi
hints=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1) || { echo "$hints"; exit 1; }
[ -z "$hints" ] || { echo "$hints"; exit 1; }
grep -q '<project_license>MIT' "$metainfo" || { echo "no MIT project_license in the metainfo"; exit 1; }
# The number of levels said in the store text and the package description is the number shipped.
levels=$(find "$root/usr/share/tessarine/data/levels" -maxdepth 1 -name 'level[0-9]*.txt' | wc -l)
for what in metainfo deb; do
    if [ $what = metainfo ]; then text=$(tr -s ' \n' '  ' <"$metainfo"); else text=$(tr -s ' \n' '  ' <<<"$info"); fi
    said=$(grep -oE '[[:alnum:]]+ levels' <<<"$text" | sort -u)
    [ "$said" = "$levels levels" ] || { echo "the $what says '${said:-no number of levels}', the package has $levels"; exit 1; }
done
echo "metadata clean; $levels levels said and shipped"

# `cmake --install` with nothing asked for installs the program stripped, and the licence with it.
cmake --install "$build" --prefix "$scratch/plain" >"$scratch/install.log" 2>&1 || { cat "$scratch/install.log"; exit 1; }
file_is_stripped "$scratch/plain/bin/tessarine" || { echo "cmake --install left debugging symbols in"; exit 1; }
[ -e "$scratch/plain/share/doc/tessarine/LICENSE" ] || { echo "cmake --install left the licence out"; exit 1; }
echo "cmake --install: $(du -k "$scratch/plain/bin/tessarine" | cut -f1) KiB program, stripped"

# Started through PATH from elsewhere, as a desktop launcher does; no data path given.
cd "$scratch"
state=$(env -u TESSARINE_DATA PATH="$root/usr/bin:$PATH" \
        tessarine --headless --screen level1 --frames 60 --save-dir "$scratch/save" --state)
grep -q '"screen":"level1"' <<<"$state" || { echo "unexpected state: $state"; exit 1; }
grep -q '"player_points":1' <<<"$state" || { echo "no player in level1: $state"; exit 1; }
# It read the installed data, not the build tree's: without the installed level it fails.
mv "$root/usr/share/tessarine/data/levels/level1.txt" "$scratch/level1.txt"
if env -u TESSARINE_DATA PATH="$root/usr/bin:$PATH" tessarine --headless --screen level1 --frames 1 \
       --save-dir "$scratch/save" >/dev/null 2>&1; then
    echo "the installed program did not use its installed data"
    exit 1
fi
echo "installed package plays level1"
