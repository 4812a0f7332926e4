#!/usr/bin/env bash
# Runs every built libFuzzer target for a bounded time: scripts/fuzz.sh BUILD_DIR SECONDS
# (SECONDS defaults to $FUZZ_SECONDS, else 20). FUZZ_JOBS targets run at once (default 4), so the
# whole stage takes about SECONDS x targets / FUZZ_JOBS. A run fails when a target exits with an
# error or when its output holds any sanitizer report, even one that did not end the target.
set -euo pipefail
dir=${1:-build-fuzz}
secs=${2:-${FUZZ_SECONDS:-20}}
jobs=${FUZZ_JOBS:-4}
shopt -s nullglob

# Sanitizer and fuzzer reports, as they begin a line of the target's output.
report='^(==[0-9]+==ERROR: |SUMMARY: (Address|UndefinedBehavior|Leak|Memory|Thread)Sanitizer|.*: runtime error: |==[0-9]+== ERROR: libFuzzer)'

run_one() {
    local f=$1 name corpus seeds log
    name=$(basename "$f")
    corpus="$dir/corpus/$name"
    seeds="fuzz/seeds/${name#fuzz_}"
    log="$dir/$name.log"
    mkdir -p "$corpus"
    local args=(-max_total_time="$secs" -rss_limit_mb=2048 -timeout=10 "$corpus")
    [ -d "$seeds" ] && args+=("$seeds")
    local status=0
    "$f" "${args[@]}" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || grep -Eq "$report" "$log"; then
        { echo "FAILED: $name (exit $status)"; tail -50 "$log"; } >"$log.failed"
        return 1
    fi
    echo "ok: $name"
}

targets=()
for f in "$dir"/fuzz/fuzz_*; do
    [ -x "$f" ] && targets+=("$f")
done
echo "fuzzing ${#targets[@]} targets for ${secs}s each, $jobs at a time"

rm -f "$dir"/fuzz_*.log.failed
for f in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    run_one "$f" &
done
wait
failures=("$dir"/fuzz_*.log.failed)
for r in "${failures[@]}"; do cat "$r"; done
[ ${#failures[@]} -eq 0 ]
