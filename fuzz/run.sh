#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan, UBSan, libFuzzer) and runs each for a while
# from seeds out of data/ and tests/. Usage: fuzz/run.sh [SECONDS_PER_TARGET] [BUILD_DIR]
# A failing input is saved beside the build as crash-*/leak-*/timeout-*; copy it into
# fuzz/regressions/TARGET/ so the ordinary tests keep it.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-15}
build=${2:-build-fuzz}
# clang and its runtime libraries (libFuzzer, the sanitizers) from Debian.
missing=()
for p in clang libclang-rt-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_FUZZ=ON \
  -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF -DTESSARINE_WERROR=OFF >/dev/null
cmake --build "$build" --target fuzz_layout fuzz_save_files fuzz_progress_kept fuzz_replay fuzz_layout_run
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in layout save_files progress_kept replay layout_run; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  case $target in
    layout|layout_run) cp data/levels/*.txt tests/levels/*.txt "$corpus"/ ;;
    replay) cp tests/replays/*.txt "$corpus"/ ;;
    save_files) cp fuzz/corpus/save_files/* "$corpus"/ ;;
    progress_kept) cp fuzz/corpus/progress_kept/* "$corpus"/ ;;
  esac
  cp fuzz/regressions/$target/* "$corpus"/ 2>/dev/null || true
  log="$build/fuzz_$target.log"
  if "$build/fuzz/fuzz_$target" -max_total_time="$secs" -timeout=60 -rss_limit_mb=4096 -max_len=8192 \
       -artifact_prefix="$build/$target-" "$corpus" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
    tail -40 "$log"
  fi
  runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  echo "fuzz $target: ${runs:-0} executions in ${secs}s, $result"
done
exit $status
