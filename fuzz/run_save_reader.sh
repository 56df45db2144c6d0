#!/usr/bin/env bash
# Builds the save reader's fuzz target (clang, `fuzz` preset), makes its seed corpus from files our
# writer makes (and the .NET peer's, when Mono is there) and fuzzes for SECONDS (default 30).
# Usage: fuzz/run_save_reader.sh [SECONDS] [libFuzzer flags...]   e.g. 3600 -jobs=12 -workers=12
# (fuzz/run_common.sh says where the build and the findings go).
source "$(dirname "$0")/run_common.sh"
fuzz_prepare save_reader "$@"

RL_SAVE_SEEDS_OUT="$work/seeds" "$bin"
if command -v mcs >/dev/null && command -v mono >/dev/null; then
  mcs -nologo -out:"$work/rangeline.exe" tests/game/data/peer/UserDataPeer.cs
  cat >"$work/played.txt" <<'RECORD'
level 37
money 1234
unlockedGunIDs 5 1 2 3 4 5
goalAchieved 3 x53636f72655f31303030 x4c6576656c5f3130 xe6bca2e5ad97
rewardClaimed 2 x53636f72655f31303030 x4c6576656c5f3130
lastOpenTime 638000000000000000 3
RECORD
  mono "$work/rangeline.exe" fresh "$work/seeds/dotnet-fresh.dat"
  mono "$work/rangeline.exe" write "$work/played.txt" "$work/seeds/dotnet-played.dat" --share-strings
  mono "$work/rangeline.exe" write "$work/played.txt" "$work/seeds/dotnet-spare.dat" --spare 300 --stale
fi

fuzz_run
