#!/usr/bin/env bash
# Configures and builds fuzz targets (clang, `fuzz` preset): fuzz/build.sh [TARGET...], e.g. save_reader;
# none builds them all; `rangeline` builds the program itself with this clang (the cross-build step's).
# One build at a time per build directory: a second waits for the first (./test starts this beside the
# suite, and the fuzz steps build their target through it later).
# RL_FUZZ_BUILD_DIR picks the build directory (default build/fuzz), RL_FUZZ_BUILD_JOBS the build's
# parallel jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${RL_FUZZ_BUILD_DIR:-build/fuzz}
case "$build" in /*) ;; *) build="$(pwd)/$build" ;; esac
targets=()
for t in "$@"; do
  if [ "$t" = rangeline ]; then targets+=(rangeline); else targets+=("fuzz_$t"); fi
done
[ ${#targets[@]} -eq 0 ] && for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
mkdir -p "$build"
exec 9>"$build/.build-lock"
flock 9
cmake --preset fuzz -B "$build" >/dev/null
if [ -t 1 ]; then  # by hand: one line of progress, the compiler's output in a log
  cmake --build "$build" --target "${targets[@]}" -- -j"${RL_FUZZ_BUILD_JOBS:-4}" 2>&1 |
    scripts/build-progress "$build/build.log" "fuzz build"
  exit "${PIPESTATUS[0]}"
fi
cmake --build "$build" --target "${targets[@]}" -- -j"${RL_FUZZ_BUILD_JOBS:-4}"
