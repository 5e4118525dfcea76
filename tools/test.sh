#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -eu
cd "$(dirname "$0")/.."
bash tools/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600
# A short fuzzing run of every fuzzer (its own clang build); any crash or sanitizer report fails the run.
bash tools/fuzz.sh "${GARRISON_FUZZ_SECONDS:-6}"
# The network decoder reads what any stranger sends: it gets a longer run of its own.
bash tools/fuzz.sh "${GARRISON_NET_FUZZ_SECONDS:-60}" net_decode
