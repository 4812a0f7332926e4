#!/usr/bin/env bash
# Runs every built libFuzzer target for a bounded time: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
dir=${1:-build-fuzz}
secs=${2:-20}
shopt -s nullglob
for f in "$dir"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  echo "fuzzing $name for ${secs}s"
  if [ -d "$seeds" ]; then
    "$f" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 "$corpus" "$seeds" >"$dir/$name.log" 2>&1 || { tail -50 "$dir/$name.log"; exit 1; }
  else
    "$f" -max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 "$corpus" >"$dir/$name.log" 2>&1 || { tail -50 "$dir/$name.log"; exit 1; }
  fi
done
