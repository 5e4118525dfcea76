#!/bin/sh
# Builds the picture generator and writes its pictures into assets/pictures/generated.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=${TMPDIR:-/tmp}/garrison-make-art
c++ -std=c++20 -O2 -Wall -Wextra -o "$bin" "$here"/*.cpp -lz
"$bin" "$root/assets/pictures/generated"
