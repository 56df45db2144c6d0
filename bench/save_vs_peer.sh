#!/usr/bin/env bash
# Runs our save benchmark and the .NET peer (Mono) on the same mid-game record in one go, and prints
# time per save+load round trip for both, in memory and through the file, with the ratios.
# Usage: bench/save_vs_peer.sh [ROUNDS]   (peer rounds in memory; its file loop runs ROUNDS/20)
# RL_BENCH_BUILD_DIR picks the optimised build directory (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20000}
build=${RL_BENCH_BUILD_DIR:-build/release}
command -v mcs >/dev/null && command -v mono >/dev/null || { echo "save_vs_peer: needs mcs and mono (scripts/deps --test)" >&2; exit 1; }

cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target bench_save -- -j8 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mcs -nologo -out:"$work/rangeline.exe" tests/game/data/peer/UserDataPeer.cs
"$build/bench/bench_save" --write-record "$work/record.dat"

# Our figures in ns: name,iterations,real_time,cpu_time,time_unit,...
ours=$("$build/bench/bench_save" --benchmark_format=csv --benchmark_min_time=1 2>/dev/null)
ns_of() {
  echo "$ours" | awk -F, -v n="\"$1\"" '$1 == n {
    f = ($5 == "\"us\"" || $5 == "us") ? 1000 : ($5 == "\"ms\"" || $5 == "ms") ? 1e6 : 1; printf "%.0f", $3 * f }'
}
our_mem=$(ns_of BM_CodecRoundTrip)
our_file=$(ns_of BM_FileRoundTrip)

mkdir -p "$work/peer"
peer=$(mono "$work/rangeline.exe" bench "$work/record.dat" "$work/peer" "$rounds")
peer_mem=$(echo "$peer" | awk '$1 == "memory_ns" { print $2 }')
peer_file=$(echo "$peer" | awk '$1 == "file_ns" { print $2 }')

printf '%-28s %12s %12s %8s\n' "round trip (save+load)" "ours ns" "peer ns" "ratio"
printf '%-28s %12s %12s %7.1fx\n' "in memory (codec)" "$our_mem" "$peer_mem" "$(echo "$peer_mem $our_mem" | awk '{ print $1 / $2 }')"
printf '%-28s %12s %12s %7.1fx\n' "through the file (fsync)" "$our_file" "$peer_file" "$(echo "$peer_file $our_file" | awk '{ print $1 / $2 }')"
