#!/usr/bin/env bash
# idle_cpu.sh: share of a core each program takes while it sits idle in a window, on SDL's software
# renderer under a virtual display, one after another in one run so the figures compare.
#   bench/idle_cpu.sh [SECONDS] TESSARINE [TESSARINE ...]
# Each tessarine binary is measured on its main menu and on an idle level 1; sgt-puzzles' net and
# SuperTux stand beside them when installed (apt-get install xvfb sgt-puzzles supertux).
set -u
secs=${1:-30}
shift || true
[ $# -gt 0 ] || { echo "usage: $0 [SECONDS] TESSARINE..." >&2; exit 2; }
here=$(cd "$(dirname "$0")/.." && pwd)
display=:${IDLE_CPU_DISPLAY:-97}
settle=5  # start-up work (reading pictures, opening the window) is not idle time

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
ticks=$(getconf CLK_TCK)

# CPU ticks (user + system) of a process and all its threads.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }

# measure NAME COMMAND...: runs the command, waits for it to settle, then reports its share of a core.
measure() {
    local name=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    if ! kill -0 "$pid" 2>/dev/null; then
        printf '%-36s did not run\n' "$name"
        return
    fi
    local a t0 b t1
    a=$(cpu_ticks "$pid")
    t0=$(date +%s.%N)
    sleep "$secs"
    b=$(cpu_ticks "$pid")
    t1=$(date +%s.%N)
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    awk -v n="$name" -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
        'BEGIN { printf "%-36s %6.1f %% of a core\n", n, 100 * (b - a) / hz / (t1 - t0) }'
}

save=$(mktemp -d)
for bin in "$@"; do
    measure "$bin mainmenu" "$bin" --data "$here/data" --save-dir "$save" --screen mainmenu
    measure "$bin level1" "$bin" --data "$here/data" --save-dir "$save" --screen level1
done
if [ -x /usr/games/sgt-net ]; then measure "sgt-puzzles net" /usr/games/sgt-net; fi
if [ -x /usr/games/supertux2 ]; then measure "supertux2 (title screen)" /usr/games/supertux2; fi
rm -rf "$save"
