#!/usr/bin/env bash
# Runs our save benchmark and the .NET peer (Mono) on the same mid-game record, RUNS times in turn so
# both see the same machine, and prints time per save+load round trip for both, in memory and through
# the file, with the ratio of each run and min/median/max over the runs.
# Usage: bench/save_vs_peer.sh [ROUNDS] [RUNS]   (peer rounds in memory, its file loop runs ROUNDS/20;
# RUNS default 1). RL_BENCH_BUILD_DIR picks the optimised build directory (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20000}
runs=${2:-1}
build=${RL_BENCH_BUILD_DIR:-build/release}
command -v mcs >/dev/null && command -v mono >/dev/null || { echo "save_vs_peer: needs mcs and mono (scripts/deps --test)" >&2; exit 1; }

cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target bench_save -- -j8 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mcs -nologo -out:"$work/rangeline.exe" tests/game/data/peer/UserDataPeer.cs
"$build/bench/bench_save" --write-record "$work/record.dat"
mkdir -p "$work/peer"

# One line per run: our in-memory ns, the peer's, our file ns, the peer's.
for run in $(seq "$runs"); do
  # Our figures: name,iterations,real_time,cpu_time,time_unit,...
  ours=$("$build/bench/bench_save" --benchmark_filter='BM_(Codec|File)RoundTrip$' --benchmark_format=csv \
    --benchmark_min_time=1 2>/dev/null)
  peer=$(mono "$work/rangeline.exe" bench "$work/record.dat" "$work/peer" "$rounds")
  { echo "$ours"; echo "$peer"; } | awk -F, '
    function ns(v, unit) { return v * (unit ~ /ms/ ? 1e6 : unit ~ /us/ ? 1000 : 1) }
    $1 == "\"BM_CodecRoundTrip\"" { om = ns($3, $5) }
    $1 == "\"BM_FileRoundTrip\"" { of = ns($3, $5) }
    $1 ~ /^memory_ns / { split($1, a, " "); pm = a[2] }
    $1 ~ /^file_ns / { split($1, a, " "); pf = a[2] }
    END { printf "%.0f %.0f %.0f %.0f\n", om, pm, of, pf }'
done >"$work/runs.txt"

awk '
  function stats(v, n, f,   i, j, t, s) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    s = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    return sprintf(f "/" f "/" f, v[1], s, v[n])
  }
  { n++; om[n] = $1; pm[n] = $2; rm[n] = $2 / $1; of[n] = $3; pf[n] = $4; rf[n] = $4 / $3
    printf "run %d: in memory ours %d ns, peer %d ns, %.1fx; through the file ours %d ns, peer %d ns, %.1fx\n",
      n, $1, $2, $2 / $1, $3, $4, $4 / $3 }
  END {
    printf "%-26s %28s %28s %22s\n", "round trip (save+load)", "ours ns min/med/max", "peer ns min/med/max", "ratio min/med/max"
    printf "%-26s %28s %28s %22s\n", "in memory (codec)", stats(om, n, "%.0f"), stats(pm, n, "%.0f"), stats(rm, n, "%.1fx")
    printf "%-26s %28s %28s %22s\n", "through the file (fsync)", stats(of, n, "%.0f"), stats(pf, n, "%.0f"), stats(rf, n, "%.2fx")
  }' "$work/runs.txt"
