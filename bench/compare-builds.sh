#!/usr/bin/env bash
# Runs the same benchmarks from two release builds side by side, interleaved run by run so both see
# the same machine, and prints min/median/max of each figure and the ratio new/base of the medians.
# Usage: bench/compare-builds.sh BASE_BUILD_DIR NEW_BUILD_DIR [RUNS]   (e.g. /tmp/base/build/release build/release)
# BENCHES="bench_save bench_physics" picks some of the programs. TIME=cpu_time compares the process's CPU
# time instead of the wall time (real_time): on a loaded machine the wall time also counts the waits of a
# preempted run, which CPU time leaves out (benchmarks that wait for threads or files need real_time).
set -euo pipefail
base=$1 new=$2 runs=${3:-5}
export RL_COMPARE_TIME=${TIME:-real_time}
case $RL_COMPARE_TIME in real_time | cpu_time) ;; *) echo "compare-builds: TIME is real_time or cpu_time" >&2; exit 2 ;; esac
read -r -a benches <<<"${BENCHES:-bench_core bench_level_load bench_save bench_targets bench_autoplay bench_handles bench_physics bench_ui}"
filter_bench_autoplay='BM_AutoplayOneLevelHeadless'
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for b in "${benches[@]}"; do
  for r in $(seq "$runs"); do
    for side in base new; do
      dir=$base; [ "$side" = new ] && dir=$new
      bin=$dir/bench/$b
      [ -x "$bin" ] || continue
      var=filter_$b
      RL_HEADLESS=1 "$bin" --benchmark_filter="${!var:-.}" --benchmark_format=json \
        >"$out/$b.$side.$r.json" 2>/dev/null || true
    done
  done
done
python3 - "$out" <<'PY'
import json, glob, os, statistics, sys
out = sys.argv[1]
field = os.environ['RL_COMPARE_TIME']
rows = {}
for f in sorted(glob.glob(os.path.join(out, '*.json'))):
    bench, side, _, _ = os.path.basename(f).split('.')
    try:
        data = json.load(open(f))
    except ValueError:
        continue
    for b in data.get('benchmarks', []):
        if b.get('run_type') == 'aggregate':
            continue
        unit = b.get('time_unit', 'ns')
        rows.setdefault((bench, b['name'], unit), {}).setdefault(side, []).append(b[field])
print(f"{'benchmark (' + field + ')':70} {'base min/med/max':>26} {'new min/med/max':>26}  new/base")
for (bench, name, unit), sides in rows.items():
    def fmt(v):
        return '-' if not v else f"{min(v):.3g}/{statistics.median(v):.3g}/{max(v):.3g} {unit}"
    b, n = sides.get('base'), sides.get('new')
    ratio = f"{statistics.median(n) / statistics.median(b):.2f}" if b and n else '-'
    print(f"{name[:70]:70} {fmt(b):>26} {fmt(n):>26}  {ratio}")
PY
