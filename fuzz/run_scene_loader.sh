#!/usr/bin/env bash
# Builds the scene loader's fuzz target (clang, `fuzz` preset), seeds it with the shipped scenes and
# templates (each template placed by a small scene) and fuzzes for SECONDS (default 30).
# Usage: fuzz/run_scene_loader.sh [SECONDS] [libFuzzer flags...]   e.g. 3600 -jobs=2 -workers=2
# RL_FUZZ_BUILD_DIR picks the build directory (default build/fuzz). Crashes land in <build>/scene_loader/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
[ $# -gt 0 ] && shift
build=${RL_FUZZ_BUILD_DIR:-build/fuzz}
case "$build" in /*) ;; *) build="$(pwd)/$build" ;; esac
work="$build/scene_loader"
dict="$(pwd)/fuzz/scene_loader.dict"
# Every input is written out as files: in memory they cost a fraction of a disk write.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_scene_loader -- -j"${RL_FUZZ_BUILD_JOBS:-4}" >/dev/null
bin="$build/fuzz/fuzz_scene_loader"

rm -rf "$work/seeds"
mkdir -p "$work/seeds" "$work/corpus"
for f in content/Scenes/*.scene.json; do cp "$f" "$work/seeds/scene-$(basename "$f")"; done
# Each template alone, placed twice (once with an override of its root), and a pair placing each other.
place='{"objects": [{"template": "Templates/Fuzz/A"}, {"template": "Templates/Fuzz/A", "name": "B", "position": [0, 0, 9], "overrides": {".": {"active": false}}}]}'
find content/Templates -name '*.template.json' | sort | while read -r t; do
  { printf '%s' "$place"; printf '\0'; cat "$t"; } >"$work/seeds/template-$(basename "$t")"
done
{
  printf '%s' '{"objects": [{"template": "Templates/Fuzz/A", "overrides": {"Child": {"scale": 2}}}]}'
  printf '\0%s' '{"name": "A", "children": [{"template": "Templates/Fuzz/B", "name": "Child"}]}'
  printf '\0%s' '{"name": "B", "components": [{"type": "MeshShape", "fields": {}}], "children": [{"template": "Templates/Fuzz/C"}]}'
  printf '\0%s' '{"name": "C", "active": false, "rotation": [0, 90, 0]}'
} >"$work/seeds/three-templates.json"

echo "fuzz_scene_loader: $(ls "$work/seeds" | wc -l) seeds, $seconds s"
cd "$work"
"$bin" -max_total_time="$seconds" -timeout=30 -dict="$dict" -artifact_prefix="$work/" -print_final_stats=1 \
  "$@" "$work/corpus" "$work/seeds"
