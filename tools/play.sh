#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Without a display it says so and plays a
# headless demo instead. Extra arguments go to the game.
set -eu
cd "$(dirname "$0")/.."
bash tools/build.sh
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/garrison "$@"
fi
echo "play: no display found, so here is a headless demo (the autoplayer plays a campaign level)."
demo=(--headless --scene level01One --autoplay --until-decided --max-game-seconds 900 --seed 1)
build/garrison --list-scenes | grep -q " level01One$" || demo=(--headless --frames 600)
exec build/garrison "${demo[@]}" "$@"
