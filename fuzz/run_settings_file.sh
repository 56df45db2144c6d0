#!/usr/bin/env bash
# Builds the settings file's fuzz target (clang, `fuzz` preset), makes its seed corpus from files as the
# game writes them and as hand edits leave them, and fuzzes for SECONDS (default 30).
# Usage: fuzz/run_settings_file.sh [SECONDS] [libFuzzer flags...]   e.g. 600 -jobs=4 -workers=4
# (fuzz/run_common.sh says where the build and the findings go).
source "$(dirname "$0")/run_common.sh"
fuzz_prepare settings_file "$@"

RL_SETTINGS_SEEDS_OUT="$work/seeds" "$bin"
fuzz_run -max_len=4096
