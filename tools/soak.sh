#!/usr/bin/env bash
# The long soak: the autoplayer plays the campaign from the first screen, then the endless battle, each
# for an hour of game time, headless, under the sanitizer build (tools/sanitize.sh makes it). Prints the
# resident size near the start and at the end of each run; any sanitizer report fails it. ASan's quarantine
# of freed memory is off here (SOAK_QUARANTINE_MB, default 0): it holds up to 256 MB by itself and would
# hide whether the game's own memory stays flat; the test run (tools/sanitize.sh) keeps it.
#   tools/soak.sh [GAME_SECONDS]     (default 3600)
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-3600}
game=build-sanitize/garrison
[ -x "$game" ] || { echo "soak: $game is missing; run tools/sanitize.sh first" >&2; exit 2; }
quarantine=${SOAK_QUARANTINE_MB:-0}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:quarantine_size_mb=$quarantine:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

status=0
for scene in start endless-01; do
  data=$(mktemp -d)
  log=build-sanitize/soak-$scene.log
  rm -f "build-sanitize/soak-$scene.rss"
  start=$(date +%s)
  "$game" --headless --scene "$scene" --autoplay --seed 7 --max-game-seconds "$seconds" --data-dir "$data" >"$log" 2>&1 &
  pid=$!
  first="" last=""
  while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    if [ -n "$rss" ]; then
      [ -z "$first" ] && [ $(( $(date +%s) - start )) -ge 5 ] && first=$rss
      last=$rss
      echo "$(( $(date +%s) - start )) $rss" >>"build-sanitize/soak-$scene.rss"
    fi
    sleep 2
  done
  code=0
  wait "$pid" || code=$?
  report=$(grep '^report: scene=' "$log" | tail -1 || true)
  echo "soak: $scene: exit $code, ${report:-no report line}, resident at start ${first:-?} kB, at end ${last:-?} kB, $(( $(date +%s) - start )) s"
  if [ "$code" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
    echo "soak: $scene FAILED; see $log" >&2
    grep -E 'ERROR|SUMMARY|runtime error' "$log" | head -10 >&2
    status=1
  fi
  rm -rf "$data"
done
exit $status
