#!/usr/bin/env bash
# Builds the recording reader's fuzz target (clang, `fuzz` preset), seeds it with recordings the program
# makes (a bot's level, the same cut off, a crash's end) and a few lines of every event kind, and fuzzes
# for SECONDS (default 30).
# Usage: fuzz/run_recording_reader.sh [SECONDS] [libFuzzer flags...]   e.g. 3600 -jobs=2 -workers=2
# (fuzz/run_common.sh says where the build and the findings go).
source "$(dirname "$0")/run_common.sh"
fuzz_prepare recording_reader "$@"

# Real recordings come from the program: the debug build's when there is one, else the fuzz build's.
game=${RL_BIN:-build/dev/app/rangeline}
if [ ! -x "$game" ]; then
  game="$(dirname "$bin")/../app/rangeline"
  cmake --build "$(dirname "$bin")/.." --target rangeline -- -j"${RL_FUZZ_BUILD_JOBS:-4}" >/dev/null
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --headless --seconds 1 --data-dir "$data/played" --log-level off >/dev/null
"$game" --headless --autoplay --record "$work/seeds/bot-level.jsonl" --data-dir "$data/played" \
  --log-level off >/dev/null
"$game" --headless --autoplay --record "$work/seeds/fresh-level.jsonl" --data-dir "$data/fresh" \
  --log-level off >/dev/null
head -n -1 "$work/seeds/bot-level.jsonl" >"$work/seeds/cut-off.jsonl"
{ head -n 3 "$work/seeds/fresh-level.jsonl"; echo '{"end":"crash","frame":999}'; } >"$work/seeds/crash.jsonl"
{
  echo '{"recording":1,"seed":7,"fixedDt":0.01,"content":"00ff00ff00ff00ff","clock":0,"save":"0aff","noAds":true,"adsCloseThemselves":false}'
  echo '{"frame":0,"keyDown":27}'
  echo '{"frame":1,"keyUp":27}'
  echo '{"frame":2,"focus":false}'
  echo '{"frame":2,"move":[1.5,-2]}'
  echo '{"frame":3,"wheel":[3,4,-1.25]}'
  echo '{"hashes":1,"physics":"0000000a0000000b","tweens":"0000000100000002","objects":"0000000300000004","record":"0000000500000006"}'
  echo '{"end":"quit","frame":4294967295,"hash":"0123456789abcdef"}'
} >"$work/seeds/every-kind.jsonl"

fuzz_run -timeout=10
