#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a scratch root as dpkg would lay it
# out, checks that every installed file is in its standard place and plays level1 headless with the
# installed program, which must find the installed data by itself.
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
if command -v appstreamcli >/dev/null; then appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"; fi
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$root/usr/share/applications/$id.desktop"; fi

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
