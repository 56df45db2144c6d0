# The part every fuzz/run_<target>.sh shares; they source it, then call
#   fuzz_prepare TARGET "$@"   parses [SECONDS] [libFuzzer flags...], builds fuzz_TARGET (fuzz/build.sh)
#                              and leaves an empty $work/seeds beside a kept $work/corpus;
#   fuzz_run [flags...]        fuzzes for SECONDS from the work folder, corpus first, then the seeds.
# RL_FUZZ_BUILD_DIR and RL_FUZZ_BUILD_JOBS are fuzz/build.sh's. Findings land in <build>/TARGET/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fuzz_prepare() {
  local target=$1
  shift
  seconds=${1:-30}
  [ $# -gt 0 ] && shift
  fuzzer_flags=("$@")
  local build=${RL_FUZZ_BUILD_DIR:-build/fuzz}
  case "$build" in /*) ;; *) build="$(pwd)/$build" ;; esac
  work="$build/$target"
  dict="$(pwd)/fuzz/$target.dict"
  bin="$build/fuzz/fuzz_$target"
  fuzz/build.sh "$target"
  rm -rf "$work/seeds"
  mkdir -p "$work/seeds" "$work/corpus"
}

fuzz_run() {
  echo "$(basename "$bin"): $(ls "$work/seeds" | wc -l) seeds, $seconds s"
  # From the work directory, so the per-job logs of -jobs runs land there too.
  cd "$work"
  "$bin" -max_total_time="$seconds" -dict="$dict" -artifact_prefix="$work/" -print_final_stats=1 "$@" \
    "${fuzzer_flags[@]}" "$work/corpus" "$work/seeds"
}
