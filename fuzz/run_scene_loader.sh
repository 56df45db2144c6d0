#!/usr/bin/env bash
# Builds the scene loader's fuzz target (clang, `fuzz` preset), seeds it with the shipped scenes and
# templates (each template placed by a small scene) and fuzzes for SECONDS (default 30).
# Usage: fuzz/run_scene_loader.sh [SECONDS] [libFuzzer flags...]   e.g. 3600 -jobs=2 -workers=2
# (fuzz/run_common.sh says where the build and the findings go).
source "$(dirname "$0")/run_common.sh"
# Every input is written out as files: in memory they cost a fraction of a disk write.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
fuzz_prepare scene_loader "$@"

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

fuzz_run -timeout=30
