#!/usr/bin/env bash
# The long form of the saved store's kill test: a writing game killed at random moments ROUNDS times
# (default 1000); every write confirmed before a kill must be there afterwards, integrity ok each time.
#   tools/kill_test.sh [ROUNDS]
set -eu
cd "$(dirname "$0")/.."
rounds=${1:-1000}
[ -x build/engine_tests ] || bash tools/build.sh
GARRISON_KILL_ROUNDS=$rounds build/engine_tests --gtest_filter='PrefsCrashTest.*' --gtest_brief=1
