#!/usr/bin/env bash
# Installs what is missing, then configures and builds Garrison into build/.
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# Release unless GARRISON_BUILD_TYPE says otherwise: without debug information the build takes a fifth less time.
cmake -S . -B build -DCMAKE_BUILD_TYPE="${GARRISON_BUILD_TYPE:-Release}" >/dev/null
cmake --build build -j"$jobs"
