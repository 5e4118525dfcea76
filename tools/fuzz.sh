#!/usr/bin/env bash
# Builds the fuzz programs (build-fuzz/, clang with libFuzzer, AddressSanitizer and UBSan) and runs each
# for SECONDS, or only the NAMEs given (level_data, input_script, ...: the files of fuzz/).
#   tools/fuzz.sh 60                      every fuzzer for a minute
#   GARRISON_FUZZ_RUNS=1000000 tools/fuzz.sh 0 level_data   a fixed number of inputs instead of a time
# New inputs found go to build-fuzz/corpus/<name>/ (the seeds of fuzz/corpus/ stay as they are); a crash
# leaves its input in build-fuzz/artifacts/<name>/ and fails the run.
set -eu
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: tools/fuzz.sh SECONDS [NAME...]" >&2
  exit 2
fi
seconds=$1
shift
runs=${GARRISON_FUZZ_RUNS:-}
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

bash tools/setup.sh
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  cmake -S . -B build-fuzz -DGARRISON_FUZZERS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
fi
cmake --build build-fuzz -j"$jobs" >/dev/null

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do names+=("$(basename "$f" .cpp)"); done
fi

failed=()
for name in "${names[@]}"; do
  program=build-fuzz/fuzz/fuzz_$name
  if [ ! -x "$program" ]; then
    echo "fuzz: no program for '$name' (expected fuzz/$name.cpp and its line in fuzz/CMakeLists.txt)" >&2
    failed+=("$name")
    continue
  fi
  work=build-fuzz/corpus/$name
  artifacts=build-fuzz/artifacts/$name
  mkdir -p "$work" "$artifacts"
  limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs")
  log=build-fuzz/fuzz-$name.log
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$program" "${limit[@]}" -timeout=20 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$work" "${seeds[@]}" >"$log" 2>&1; then
    done_runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $name: $done_runs inputs, no crash"
  else
    echo "fuzz: $name FAILED; the input is in $artifacts/, the log in $log:" >&2
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 >&2
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failed: ${failed[*]}" >&2; exit 1; }
