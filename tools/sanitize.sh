#!/usr/bin/env bash
# Builds the game and its tests with AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow
# and float-divide-by-zero included, every report fatal) in build-sanitize/, and runs every test there.
# Leaks inside the system's own libraries (D-Bus, GL drivers) are suppressed by tools/lsan.supp.
#   tools/sanitize.sh            build and run every test
#   tools/sanitize.sh -L engine  extra arguments go to ctest
set -eu
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4
flags="-fsanitize=address,undefined,float-cast-overflow,float-divide-by-zero -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-sanitize -j"$jobs"
# SDL opens D-Bus and the GL driver with dlopen and closes them at exit, so by the time LeakSanitizer looks,
# their leaks come from an "unknown module" no suppression can name. Loaded from the start they stay
# mapped, and tools/lsan.supp matches them by library.
preload=""
for lib in /lib/x86_64-linux-gnu/libdbus-1.so.3 /lib/x86_64-linux-gnu/libGLX_mesa.so.0 /lib/x86_64-linux-gnu/libGL.so.1 \
  /lib/x86_64-linux-gnu/libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
  [ -e "$lib" ] && preload="$preload${preload:+:}$lib"
done
[ -n "$preload" ] && export LD_PRELOAD="$preload${LD_PRELOAD:+:$LD_PRELOAD}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:verify_asan_link_order=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs" --timeout 1200 "$@"
