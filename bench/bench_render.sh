#!/usr/bin/env bash
# Frames per second of the gallery scene in a 1280x720 window under Xvfb with Mesa's software GL
# (the CI machine's kind of display), from the optimised build.
# Usage: bench/bench_render.sh [extra benchmark flags]   RL_BENCH_BUILD_DIR picks the build (default
# build/release); RL_BENCH_SIZE=WxH another window size.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${RL_BENCH_BUILD_DIR:-build/release}
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target bench_render -- -j8 >/dev/null
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bench/bench_render" "$@"
