#!/usr/bin/env bash
# The web build's figures beside the native build's, in one run on the same machine: the first playable
# frame (after navigation in headless Chromium; after opening the engine natively, bench_start), the
# frame rate of a level at 540x960 with the bot playing (SwiftShader WebGL in headless Chromium; Mesa's
# software GL under Xvfb natively, bench_render), the game logic's time (the headless all-levels bot:
# the node program against the native release program, taken in turns), and the web download sizes
# gzip-compressed. Prints min/median/max of each, the web/native ratio of the medians, and the load
# before and after.
# Usage: bench/bench_web.sh [RUNS]   (default 5; the site in build/web/site/ is rebuilt first)
#   RL_BENCH_JOBS: parallel build jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
jobs=${RL_BENCH_JOBS:-$(nproc)}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Bullet's source, emscripten, the web libraries and the page driver come from the project's own installer, as for ./play.
scripts/deps --test --web
cmake --preset release >/dev/null
cmake --build --preset release --target bench_start bench_render rangeline -- -j"$jobs" >/dev/null
RL_WEB_BUILD_JOBS=$jobs scripts/web-build rangeline rangeline-node >/dev/null
scripts/web-site >/dev/null
load_before=$(uptime)
# Seconds one all-levels bot run takes; it must complete every level.
bot_seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" --headless --autoplay --all-levels --log-level warn >"$out/bot.txt" 2>"$out/bot-progress.txt"
  end=$(date +%s.%N)
  grep -Eq "^all levels: ([0-9]+) of \1 completed" "$out/bot.txt" ||
    { echo "bench_web: the bot did not complete every level: $*" >&2; tail "$out/bot.txt" "$out/bot-progress.txt" >&2; exit 1; }
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f\n", b - a }'
}
for _ in $(seq "$runs"); do
  # One level at a time, as under node, which has no threads.
  bot_seconds build/release/app/rangeline --jobs 1 >>"$out/bot-native.txt"
  bot_seconds node build/web/app/rangeline-node.js >>"$out/bot-web.txt"
done
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
screen=(-a -s "-screen 0 1280x1024x24")
xvfb-run "${screen[@]}" build/release/bench/bench_start --benchmark_filter=LaunchToFirstPlayable \
  --benchmark_repetitions="$runs" --benchmark_format=json >"$out/start.json" 2>/dev/null
RL_BENCH_SIZE=540x960 xvfb-run "${screen[@]}" build/release/bench/bench_render --benchmark_filter=LevelFrameWithBot \
  --benchmark_repetitions="$runs" --benchmark_format=json >"$out/render.json" 2>/dev/null
node bench/web/page_figures.mjs --runs "$runs" >"$out/web.json"
load_after=$(uptime)
python3 - "$out" "$load_before" "$load_after" <<'PY'
import json, statistics, sys
out, before, after = sys.argv[1:]
def runs(file, key):
    data = json.load(open(f"{out}/{file}"))
    return [b[key] for b in data["benchmarks"] if b.get("run_type") == "iteration"]
def mmm(xs):
    return {"min": min(xs), "median": statistics.median(xs), "max": max(xs), "n": len(xs)}
native_start = mmm([t / 1000 for t in runs("start.json", "real_time")])  # ms -> s
native_fps = mmm(runs("render.json", "fps"))
web = json.load(open(f"{out}/web.json"))
seconds = lambda f: mmm([float(x) for x in open(f"{out}/{f}").read().split()])
def row(name, w, n, unit, goal):
    ratio = w["median"] / n["median"] if n["median"] else float("nan")
    print(f"{name:34} web {w['min']:7.2f} / {w['median']:7.2f} / {w['max']:7.2f} {unit:4} (n={w['n']})   "
          f"native {n['min']:7.2f} / {n['median']:7.2f} / {n['max']:7.2f} (n={n['n']})   web/native {ratio:5.2f}   goal {goal}")
print("figure                             min / median / max")
row("first playable frame", web["firstPlayableFrameSeconds"], native_start, "s", "<= 3.0 s")
row("level fps at 540x960, bot playing", web["levelFps540x960"], native_fps, "fps", ">= 30 fps median")
row("all-levels bot (node / native)", seconds("bot-web.txt"), seconds("bot-native.txt"), "s", "<= 2.0x native")
g = web["gzipMB"]
print(f"download gzip: .wasm + .js {g['programWasmAndJs']:.3f} MB (goal <= 1.5), content + fonts "
      f"{g['contentAndFonts']:.3f} MB (goal <= 1.0), page {g['page']:.3f} MB")
print(f"load before: {before.strip()}")
print(f"load after:  {after.strip()}")
PY
